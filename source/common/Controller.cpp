/*
 * On destruction, a controller that is still attached has its manager erase its entries.
 */
#include "common/Controller.h"

#include "common/ControllerManager.h"

cl_Controller::~cl_Controller()
{
    if (m_manager)
        m_manager->RemoveController(this);
}
