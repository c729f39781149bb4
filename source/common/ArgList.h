#pragma once
/**
 * An ordered list of arguments: the arguments or the results of a command,
 * or a Lua sequence crossing into the program. Elements keep their address
 * while more are appended.
 *
 * Every command from a script builds two of these, so the first few
 * elements live inside the list itself and an empty or short list costs no
 * allocation; longer lists continue in a deque, whose elements do not move.
 */
#include "common/Argument.h"

#include <deque>
#include <memory>
#include <new>

class cl_ArgList final
{
public:
    cl_ArgList() = default;
    cl_ArgList(const cl_ArgList& other) { AppendAll(other); }
    cl_ArgList& operator=(const cl_ArgList& other)
    {
        if (this != &other)
        {
            const cl_ArgList copy(other); // other may live inside one of our elements
            Clear();
            AppendAll(copy);
        }
        return *this;
    }
    ~cl_ArgList()
    {
        DestroyInline();
        if (m_more)
            DeleteMore(m_more.release());
    }

    /** i < 0 appends a nil argument and returns it; 0 <= i < count the element; else null. */
    cl_Argument* Get(int i)
    {
        if (i < 0)
            return Append();
        if (i >= m_count)
            return nullptr;
        return i < INLINE_COUNT ? Inline(i) : &(*m_more)[static_cast<size_t>(i - INLINE_COUNT)];
    }
    const cl_Argument* Get(int i) const
    {
        if (i < 0 || i >= m_count)
            return nullptr;
        return i < INLINE_COUNT ? Inline(i) : &(*m_more)[static_cast<size_t>(i - INLINE_COUNT)];
    }
    int GetCount() const { return m_count; }
    /** Appends a copy; the argument may be an element of this list. */
    void Append(const cl_Argument& argument) { *Append() = argument; }
    void Clear()
    {
        DestroyInline();
        if (m_more)
            DeleteMore(m_more.release());
        m_count = 0;
    }

private:
    static constexpr int INLINE_COUNT = 4;

    [[gnu::always_inline]] cl_Argument* Append()
    {
        if (m_count < INLINE_COUNT)
            return new (m_inline + sizeof(cl_Argument) * m_count++) cl_Argument; // nil, no zeroing first
        return AppendToMore();
    }
    [[gnu::noinline]] cl_Argument* AppendToMore()
    {
        if (!m_more)
            m_more = std::make_unique<std::deque<cl_Argument>>();
        m_more->emplace_back();
        ++m_count;
        return &m_more->back();
    }
    cl_Argument* Inline(int i)
    {
        return std::launder(reinterpret_cast<cl_Argument*>(m_inline + sizeof(cl_Argument) * i));
    }
    const cl_Argument* Inline(int i) const
    {
        return std::launder(reinterpret_cast<const cl_Argument*>(m_inline + sizeof(cl_Argument) * i));
    }
    void DestroyInline()
    {
        // The count is read once: freeing an element's text cannot change it.
        const int inlineCount = m_count < INLINE_COUNT ? m_count : INLINE_COUNT;
        for (int i = 0; i < inlineCount; ++i)
            Inline(i)->~cl_Argument();
    }
    // Out of line: most lists never grow past the inline elements. The list lets go of
    // the deque first, so that its own destructor has nothing left to free.
    [[gnu::noinline]] static void DeleteMore(std::deque<cl_Argument>* more) { delete more; }
    void AppendAll(const cl_ArgList& other)
    {
        for (int i = 0; i < other.GetCount(); ++i)
            Append(*other.Get(i));
    }

    // Raw room for the first elements: only those appended are constructed.
    alignas(cl_Argument) unsigned char m_inline[sizeof(cl_Argument) * INLINE_COUNT];
    std::unique_ptr<std::deque<cl_Argument>> m_more;
    int m_count = 0;
};
