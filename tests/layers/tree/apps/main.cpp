/*
 * Hands control straight to setup(), whose return value becomes the process exit status.
 */
#include "options/setup.h"
int main() {
    return setup();
}
