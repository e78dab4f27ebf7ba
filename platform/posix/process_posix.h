// What the SDL backend needs of the POSIX process beyond SDL itself.
#pragma once

// How many libraries the process has loaded so far, itself included.
int CountLoadedLibraries();
// Takes a lasting reference on every library loaded after the first `skip`
// (in load order), so that none is unmapped when its last user lets go.
// Harmless when called again.
void PinLoadedLibraries(int skip);
// Sets an environment variable of this process for libraries that read it.
void SetProcessEnvironment(const char* name, const char* value);
// Points stderr at /dev/null and returns what restores it; -1 when nothing
// was changed. Pass the result to RestoreStderr.
int SilenceStderr();
void RestoreStderr(int saved);
