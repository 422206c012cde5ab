#pragma once
// Deleting exactly the file or folder a handle is open on, not whatever its
// name names by then: the handle (opened with DELETE access) gets the delete
// disposition, and the object goes when the last handle to it closes. A
// folder must be empty; a link opened as itself (FILE_FLAG_OPEN_REPARSE_POINT)
// goes as the link.

#include <windows.h>

// Marks the open object for deletion (the handle needs DELETE, and
// FILE_READ_ATTRIBUTES and FILE_WRITE_ATTRIBUTES for the read-only case). A
// read-only attribute is cleared first and put back when the mark is
// refused. False, with the object as it was, when the system refuses (a
// folder that is not empty, an image that still runs, no DELETE access).
bool DeleteOpenedObject(HANDLE object);
