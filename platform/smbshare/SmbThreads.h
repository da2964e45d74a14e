#pragma once

// Makes libsmbclient safe to call from several threads at once, each with a
// connection of its own. Called before the first context is made; calling it
// again does nothing.
void makeSmbLibraryThreadSafe();
