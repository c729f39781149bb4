#pragma once
/**
 * The loading screen of the start: a progress bar on black while the
 * set-up parses and loads every resource group. Built in code, because the
 * interface data it could draw with is what is being loaded.
 */
#include "gui/LoadingScreen.h"

class cl_GameLoadingScreen : public cl_LoadingScreen
{
public:
    cl_GameLoadingScreen() = default;
    ~cl_GameLoadingScreen() override = default;
};
