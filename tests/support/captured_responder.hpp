#pragma once
// A responder whose one answer a test can read back.
#include <memory>
#include <optional>

#include "host/core/invocation.hpp"

namespace kelto::test {

struct CapturedAnswer {
    std::shared_ptr<host::Responder> responder;
    std::shared_ptr<std::optional<host::InvocationOutcome>> outcome;
};

inline CapturedAnswer capture_answer() {
    auto outcome = std::make_shared<std::optional<host::InvocationOutcome>>();
    auto responder = std::make_shared<host::Responder>(
        [outcome](host::InvocationOutcome answer) { *outcome = std::move(answer); });
    return {responder, outcome};
}

// "ok:<json>", "bytes:<n>" or "error:<json>", for compact expectations.
std::string describe_outcome(const std::optional<host::InvocationOutcome>& outcome);

}  // namespace kelto::test
