// The program's entry point under the name it has when main.cpp is built
// for a test or the fuzzer to call into; that build reads this first.
#pragma once

int simpleHashEntry();
