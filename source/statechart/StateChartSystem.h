#pragma once
/**
 * Owns the one Lua data binding that every state-chart interpreter, asset
 * trigger and script sequence action uses. The application creates it at
 * start-up after the script system; asset logics read the binding from it
 * when they create their interpreters.
 */
#include "common/ISingleton.h"

class cl_SCLuaDataBinding;

class cl_StateChartSystem : public ISingleton<cl_StateChartSystem>
{
public:
    cl_StateChartSystem();
    ~cl_StateChartSystem() override;

    cl_SCLuaDataBinding* GetDataBinding() const { return m_binding; }

private:
    cl_SCLuaDataBinding* const m_binding;
};
