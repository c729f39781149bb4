#pragma once
/**
 * Where a movie's bytes come from. createVideoClip reads the headers through
 * it on the calling thread; after that only the video manager's worker
 * thread reads it. The clip owns its data source and deletes it.
 */
#include <string>

class TheoraDataSource
{
public:
    virtual ~TheoraDataSource() = default;

    /** Copies up to byteCount bytes into output; the number copied, 0 at the end. */
    virtual int Read(void* output, int byteCount) = 0;
    /** The movie's name for log lines. */
    virtual std::string GetName() const = 0;
    /** Moves the read position to the byte index. */
    virtual void Seek(unsigned byteIndex) = 0;
    /** The size of the data in bytes. */
    virtual unsigned GetSize() const = 0;
    /** The read position. */
    virtual unsigned Tell() const = 0;
};
