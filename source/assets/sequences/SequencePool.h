#pragma once
/**
 * The asset pool "sequences": turns sequence elements into sequences (the
 * actions by their type names, linked by the implicit chain of a plain
 * list or by the triggers of a "vrelstructure"), writes a sequence back
 * for the "poolmanager" commands GetAsset and SetAsset, and builds the
 * small walk-then-interact sequences for clicks on items.
 */
#include "assets/AssetPool.h"

#include <pugixml.hpp>

#include <vector>

class cl_BaseActionTrigger;
class cl_SeqAction;
class cl_SequenceAsset;
class IMovieScreen;
class ISpeechStage;
class ISequenceStage;

class cl_SequencePool : public cl_AssetPool
{
public:
    cl_SequencePool() : cl_AssetPool("sequences") {}
    ~cl_SequencePool() override;

    /** Writes the sequence's actions and structure into its element. */
    void WriteAsset(pugi::xml_node element, cl_Asset* asset) override;
    cl_Asset* CreateAsset(pugi::xml_node element) override;
    /**
     * (Re)builds the sequence's actions and triggers. A running sequence is
     * aborted first; its old content is detached and kept until the pool is
     * emptied, since a performer or the running script may still hold it.
     */
    void UpdateAsset(cl_Asset* asset, pugi::xml_node element) override;
    /** Empties the pool, and deletes the content that replaced sequences left behind. */
    void Clear() override;

    /** A sequence with its id and content from the element (a null element gives an empty one). */
    cl_SequenceAsset* CreateSequence(const pugi::xml_node& element);
    /** The action factory; null without "type" or for an unknown type (logged). */
    cl_SeqAction* ActionFromNode(const pugi::xml_node& element) const;
    /** A trigger of the element's type with its inputs and outputs; null for an unknown type. */
    cl_BaseActionTrigger* TriggerFromNode(cl_SequenceAsset* sequence,
                                          const pugi::xml_node& element) const;
    /**
     * A new sequence for a click on an item: the walk to the interaction
     * target, then the interaction (or the interaction alone). Earlier built
     * sequences that have finished are deleted first.
     */
    cl_SequenceAsset* BuildInteractionSequence(bool walkFirst);

    /** The world the actions act on; given to every sequence of the pool. */
    void SetStage(ISequenceStage* stage);
    ISequenceStage* GetStage() const { return m_stage; }
    /** The full-screen movie player the movie actions use; null: they complete at once. */
    void SetMovieScreen(IMovieScreen* screen) { m_movieScreen = screen; }
    IMovieScreen* GetMovieScreen() const { return m_movieScreen; }
    /** The speakers and subtitles the speech actions use; null: lines run silently by their time. */
    void SetSpeechStage(ISpeechStage* stage) { m_speechStage = stage; }
    ISpeechStage* GetSpeechStage() const { return m_speechStage; }

private:
    /** Adds the "action" children; chained (no structure given) links each to the one before. */
    void LinkPlainList(cl_SequenceAsset* sequence, const pugi::xml_node& element, bool chained,
                       bool& unknown);
    void ReadStructure(cl_SequenceAsset* sequence, const pugi::xml_node& structure);
    void DeleteRetired();

    std::vector<cl_SequenceAsset*> m_built;
    std::vector<cl_SeqAction*> m_retiredActions;
    std::vector<cl_BaseActionTrigger*> m_retiredTriggers;
    ISequenceStage* m_stage = nullptr;
    IMovieScreen* m_movieScreen = nullptr;
    ISpeechStage* m_speechStage = nullptr;
};
