#pragma once

#include "cli/cli.h"

// The readings under "jiaming-cli fortune KIND …": each source file registers its kinds with
// JM_FORTUNE_KIND; the handler gets the context with KIND already taken off the words.
namespace jm::cli {

struct FortuneKind {
    const char *name;
    const char *usage;
    Handler handler;
};

struct FortuneKindRegistrar {
    FortuneKindRegistrar(const char *name, const char *usage, Handler handler);
};

const QList<FortuneKind> &fortuneKinds();

} // namespace jm::cli

#define JM_FORTUNE_KIND(name, usage, handler)                                                      \
    static const ::jm::cli::FortuneKindRegistrar JM_CLI_CONCAT(jmFortuneKind_, __LINE__)(          \
        name, usage, handler)
