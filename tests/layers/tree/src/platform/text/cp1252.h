/*
 * Declares cp1252(), which reaches log_writer.cpp through log_writer.h.
 */
#pragma once
int cp1252();
