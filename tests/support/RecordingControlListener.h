#pragma once
/**
 * A puppet-control listener for tests: it records every code it hears as
 * "<control name> <code>", in order.
 */
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/PuppetControl.h"

#include <string>
#include <vector>

class cl_RecordingControlListener : public IPuppetControlListener
{
public:
    void OnControlEvent(cl_PuppetControl* control, int code) override
    {
        calls.push_back((control ? control->GetName() : std::string("null")) + " " + std::to_string(code));
    }
    std::vector<std::string> calls;
};
