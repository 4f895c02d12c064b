/*
 * Declares the entry point main() calls, and brings in logLine() and cp1252() too.
 */
#pragma once
#include "core/log_writer.h"
int setup();
