#pragma once
// Internal misuse: a caller broke a contract of the code it calls (a node added twice, a null
// delegate, a body of another world). Data from files is no misuse: it keeps its null or false
// result and its one log line.
//
// CC_ASSERT_OR_RETURN(condition, message[, value]): when the condition is false, logs
// "[assert] file:line: message (condition)" and, with assertions on (QX_ASSERTIONS, which the
// test builds set), hands the failure to the assertion handler, which aborts by default. The
// `return` after it (with the value, if given) keeps a build without assertions safe.
#include <functional>

#define CC_ASSERT_OR_RETURN(condition, message, ...)                                               \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ccAssertFailed(#condition, message, __FILE__, __LINE__);                               \
            return __VA_ARGS__;                                                                    \
        }                                                                                          \
    } while (0)

// Whether this build stops at a failed assertion.
bool ccAssertionsEnabled();

// Logs the failure and, with assertions on, calls the handler.
void ccAssertFailed(const char* condition, const char* message, const char* file, int line);

// What a failed assertion does with assertions on: std::abort by default. Tests that show the
// release-safe path install a handler that returns; an empty function restores the default.
using CCAssertHandler = std::function<void(const char* condition, const char* message)>;
void ccSetAssertHandler(CCAssertHandler handler);
