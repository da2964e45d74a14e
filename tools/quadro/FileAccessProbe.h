#pragma once

// Every call of the board into the file system (listing a folder, asking a
// file's identity, reading it, asking the kind of file system, watching),
// and each file it read over SMB itself ("smb-read"), passes here first, so a test can see which
// thread made it: the window's thread must never wait on a folder that answers slowly.
namespace FileAccessProbe {

using Observer = void (*)(const char* what);

// Called on the thread that is about to use the file system.
void note(const char* what);

// Installs the observer (nullptr: none) and gives back the one it replaced.
// Install only while no load or watch is running.
Observer install(Observer observer);

} // namespace FileAccessProbe
