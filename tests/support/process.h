// The one way the tests start a program and wait for it: the servers, the
// tools and the game itself.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// This process's environment with the NAME=value settings put in place of
// their names' values or added (of two settings of one name, the later),
// and the names in `removed` left out.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& removed = {});

// argv as run so that the program ends (SIGTERM) when this test process ends,
// however it ends, killed included: util-linux's setpriv gives it a
// parent-death signal, which lasts through its exec into the program.
// StartProcess starts every program so.
std::vector<std::string> EndingWithTest(std::vector<std::string> argv);

// Starts argv (argv[0] looked up in PATH, through EndingWithTest) with env as its whole
// environment and its input from /dev/null; stdout and stderr go to the
// files named, made or emptied (stderr to out's when they are one name),
// or to the test's own when empty. closeInChild is a descriptor of the
// test's the program must not hold. Its pid, or -1 when it cannot start.
pid_t StartProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& out = "", const std::string& err = "", int closeInChild = -1);
// The exit status of a status waitpid gave, 128 + the signal that ended
// the program, or -1.
int ExitStatusOf(int status);
// Waits for the program's end; its exit status as ExitStatusOf gives it.
int WaitProcess(pid_t pid);
// What the program prints on stdout, run to its end with env; empty when it
// cannot start.
std::string OutputOf(const std::vector<std::string>& argv, const std::vector<std::string>& env);
