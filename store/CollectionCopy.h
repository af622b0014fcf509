#pragma once

#include <QString>

// A copy of the open collection written to another file, on demand. The copy is a consistent
// snapshot (VACUUM INTO from a connection of its own), written under a temporary name in the
// target's folder, checked as an opened collection is checked, and only then renamed to the
// chosen name: a failure leaves no partial file and any file that was there untouched.
namespace CollectionCopy {

struct Result {
    enum Outcome {
        Written,
        SameFile,      // the target is the open collection or one of its journals
        FolderRefused, // missing folder, no right to write there
        DiskFull,
        CheckFailed, // the written copy did not pass the opening checks
        Failed       // any other failure; `detail` says what
    };
    Outcome outcome = Failed;
    QString detail; // the system's or the driver's text, when there is one
    bool ok() const { return outcome == Written; }
};

// Whether writing `target` would overwrite `collection` itself, or its journal, WAL or shared
// memory file (through links too).
bool isCollectionOrJournal(const QString &target, const QString &collection);

// Copies the collection file `collection` to `target`, replacing a file already there.
Result write(const QString &collection, const QString &target);

} // namespace CollectionCopy
