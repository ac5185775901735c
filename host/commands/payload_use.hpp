#pragma once
// What a command makes of its call's payload. A command that reads none of it never has it made
// into a value: the bridge checks its text as the protocol asks and keeps nothing, so a large
// payload costs the host no more than a refused call does.
namespace kelto::host {

enum class PayloadUse { arguments, none };

}  // namespace kelto::host
