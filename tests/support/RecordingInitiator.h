#pragma once
/**
 * An action initiator for tests of performers: it records what it is told,
 * as "started" and "done <code>", in order.
 */
#include "assets/IActionInitiator.h"

#include <string>
#include <vector>

class cl_RecordingInitiator : public IActionInitiator
{
public:
    void OnDone(int code) override { calls.push_back("done " + std::to_string(code)); }
    void OnActionStarted() override { calls.push_back("started"); }
    std::vector<std::string> calls;
};
