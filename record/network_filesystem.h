#pragma once

// Whether a file lies on a filesystem that another machine serves. SQLite's WAL mode
// keeps its index in shared memory beside the file, which only works among processes
// on one machine, and its locks over NFS and SMB are unreliable: a record on such a
// share is opened with the plain rollback journal, and a class should use the class
// server instead of sharing one file.

#include <QString>

namespace tamireso {

// statfs's f_type values of filesystems served by another machine.
bool isNetworkFilesystemType(unsigned long type);

// Asks statfs of the file, or of the nearest folder above it that exists.
bool isOnNetworkFilesystem(const QString& path);

} // namespace tamireso
