/*
 * Serves a clip from a buffer it owns through one read position, which Read advances and Seek
 * sets.
 */
#pragma once
/**
 * A movie held in memory as the playback layer's data source, for tests and
 * benchmarks that make their clips on the fly.
 */
#include "platform/theora/TheoraDataSource.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class cl_MemoryDataSource : public TheoraDataSource
{
public:
    cl_MemoryDataSource(std::vector<unsigned char> bytes, std::string name = "memory.ogv")
        : m_bytes(std::move(bytes)), m_name(std::move(name))
    {
    }

    int Read(void* output, int byteCount) override
    {
        /* A negative request counts as 0, and the subtraction can't wrap because the position
           never passes the end: with 10 bytes and position 8, asking for 4 copies 2, and the next
           call returns 0. */
        const size_t count = std::min(static_cast<size_t>(std::max(byteCount, 0)), m_bytes.size() - m_position);
        if (count > 0)
            std::memcpy(output, m_bytes.data() + m_position, count);
        m_position += count;
        return static_cast<int>(count);
    }
    std::string GetName() const override { return m_name; }
    /* Clamping to the size keeps the bound that Read's subtraction relies on; a seek past the end
       makes the next Read return 0. */
    void Seek(unsigned byteIndex) override { m_position = std::min<size_t>(byteIndex, m_bytes.size()); }
    unsigned GetSize() const override { return static_cast<unsigned>(m_bytes.size()); }
    unsigned Tell() const override { return static_cast<unsigned>(m_position); }

private:
    std::vector<unsigned char> m_bytes;
    std::string m_name;
    size_t m_position = 0;
};
