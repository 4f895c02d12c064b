/*
 * Declares the tick value that logLine() adds to its sum.
 */
#pragma once
int ticks();
