// The pool interface of the sequence pool: the pools hand their elements over
// as pugixml nodes, which the sequence reader takes as they are.
#include "assets/sequences/SequencePool.h"

#include "assets/sequences/SequenceAsset.h"

cl_Asset* cl_SequencePool::CreateAsset(pugi::xml_node element)
{
    return CreateSequence(element);
}

void cl_SequencePool::UpdateAsset(cl_Asset* asset, pugi::xml_node element)
{
    UpdateSequence(asset, element);
}

void cl_SequencePool::WriteAsset(pugi::xml_node element, cl_Asset* asset)
{
    if (element)
        WriteSequence(element, asset);
}
