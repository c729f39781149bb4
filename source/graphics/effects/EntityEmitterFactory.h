#pragma once
/**
 * Makes the emitter type "Entity" (cl_EntityEmitter) known to the particle
 * layer; the set-up registers one at start-up. It remembers the emitter it
 * made last and hands every other script property of an "Entity" emitter to
 * its translator.
 */
#include "graphics/effects/EntityEmitterTranslator.h"
#include "graphics/effects/ParticleEmitterFactory.h"

class cl_EntityEmitter;

class cl_EntityEmitterFactory : public cl_ParticleEmitterFactory
{
public:
    Ogre::String GetName() const override { return "Entity"; }
    cl_ParticleEmitter* CreateEmitter() override;
    /** Every property is taken: the translator knows the emitter's own, the rest is ignored. */
    bool TranslateChildProperty(cl_ParticleEmitter* emitter, const Ogre::String& key,
                                const std::vector<Ogre::String>& values) override;
    cl_EntityEmitter* GetLastCreated() const { return m_last; }

private:
    cl_EntityEmitterTranslator m_translator;
    cl_EntityEmitter* m_last = nullptr; // not owned; only read while its script block is read
};
