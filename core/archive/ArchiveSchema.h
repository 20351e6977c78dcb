#pragma once
// The archive's tables, created by the program and versioned: the table archive_schema holds
// the version. An archive of a newer version is refused and left exactly as it is.
//
//   modules    one row per ModuleName + Location: merged identity, record count, first and last
//              day, the next arrival number
//   records    one row per distinct record line of a module: its day, time, the line's bytes,
//              its arrival number and the kind of file it came from; in SQLite the key (module,
//              day, seconds, line) makes an equal line a duplicate and keeps rows in their
//              order, in PostgreSQL a block index by module and day finds a module's days
//
// Version 2 dropped PostgreSQL's key over the lines; an archive of version 1 is brought to 2
// when opened.
//   coverage   the days each file or readout covered
//   addresses  the module last read at an address of an address list
#include "core/archive/ArchiveConnection.h"

namespace ArchiveSchema {
inline constexpr int Version = 2;

enum class State { Ready, Newer, Failed };

// Creates the tables of a new archive, checks the version of an existing one. On Newer,
// *found holds the archive's version; on Failed, the connection's Error() says why.
State Prepare(ArchiveConnection& connection, int* found);
}  // namespace ArchiveSchema
