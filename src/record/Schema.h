#pragma once

#include "record/Attempt.h"
#include "record/Stats.h"
#include "toolkit/Text.h"

class QSqlDatabase;
class TStatement;

// The record file's tables and their versions, and the statements that write an answer into them.

// Version 1 kept the answers only; version 2 adds the totals, which a migration rebuilds from
// the answers; version 3 adds to each answer the practice it came from and its session time, and
// to each day its session time, which a migration works out from the answers' times.
constexpr int kSchemaVersion = 3;

// The version of an existing file of ours, or 0 for a database without tables; throws for a file
// that is no database or someone else's. Reads only.
int VersionOf(const QSqlDatabase &db);

// Opens the file for writing: creates the tables in a new file, migrates an older one, and
// refuses anything else, a damaged file too (SQLite's integrity check), before writing a byte.
void OpenForWriting(QSqlDatabase db);

// One answer: its row, its wrong keys, and what it adds to the scheme's totals.
void WriteAnswer(const QSqlDatabase &db, const TAttempt &answer);

// The stat table's n, m, e, t, k and last, read from a row from its column first on.
TStat StatOf(const TStatement &row, int first);

// Removes everything recorded under one scheme.
void ClearScheme(const QSqlDatabase &db, const AnsiString &scheme);

// Whether the file keeps the course's stages yet (a file no program with the course wrote into).
bool HasCourseTable(const QSqlDatabase &db);
