#pragma once

// One running copy per working folder (see FolderLock), told to the operator at start.

#include <QString>

class Dialogs;
class FolderLock;

// Takes the working folder for this copy. When another copy holds it, the operator is told
// so and the result is false: this copy ends before it reads or writes any file. When the
// folder offers no lock, the operator is told, once, that a second copy started on it
// cannot be kept out, and this copy runs on.
bool takeWorkingFolder(FolderLock& lock, const QString& folder, Dialogs& dialogs);
