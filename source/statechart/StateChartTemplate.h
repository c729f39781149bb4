#pragma once
/**
 * One loaded state chart: an unnamed root whose children are the chart's
 * top-level states (and, when the chart names an initial state, the initial
 * pseudo-state last). Each asset logic's interpreter owns its own chart; the
 * file name is kept for log lines.
 */
#include <OgrePrerequisites.h>

class BasicState;

class StateChartTemplate
{
public:
    explicit StateChartTemplate(const Ogre::String& name = Ogre::String());
    StateChartTemplate(const StateChartTemplate&) = delete;
    StateChartTemplate& operator=(const StateChartTemplate&) = delete;
    virtual ~StateChartTemplate();

    BasicState* GetRoot() const { return m_root; }
    /** Appends a top-level state (owned); its parent stays null. */
    void AddTopLevelState(BasicState* state);
    /** The file the chart came from, empty when it was built from an element. */
    const Ogre::String& GetName() const { return m_name; }

private:
    BasicState* m_root;
    const Ogre::String m_name;
};
