/*
 * Declares logLine() and passes cp1252() on to includers; log_writer.cpp names no header of its
 * own for it.
 */
#pragma once
#include "platform/text/cp1252.h"
int logLine();
