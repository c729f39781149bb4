/*
 * Ties the Lua data binding's lifetime to the state chart system's.
 */
#include "statechart/StateChartSystem.h"

#include "statechart/SCLuaDataBinding.h"

cl_StateChartSystem::cl_StateChartSystem() : m_binding(new cl_SCLuaDataBinding())
{
}

cl_StateChartSystem::~cl_StateChartSystem()
{
    delete m_binding;
}
