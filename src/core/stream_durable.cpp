// The durable stream writer: the stream interface over the platform's durable file writer.
#include "core/stream_durable.h"

#include "platform/durable_file.h"

namespace Tovik {

// Forwards the stream calls to the one CDurableFileWriter it owns and turns that writer's
// yes-or-no results into the byte counts of IStreamWriter. The inherited typed writes end in the
// raw Write here. Open comes before the writes, and Commit or Abandon ends them.
CDurableStreamWriter::CDurableStreamWriter(const std::string& path)
    : m_path(path), m_file(std::make_unique<CDurableFileWriter>(path))
{
}

// Defined here because unique_ptr needs the complete CDurableFileWriter to delete it, and the
// header only declares that class.
CDurableStreamWriter::~CDurableStreamWriter() = default;

bool CDurableStreamWriter::Open(std::string* error)
{
    return m_file->Open(error);
}

bool CDurableStreamWriter::AddCopy(const std::string& path)
{
    return m_file->AddCopy(path);
}

bool CDurableStreamWriter::IsCopyInPlace() const
{
    return m_file->IsCopyInPlace();
}

bool CDurableStreamWriter::Commit(std::string* error)
{
    return m_file->Commit(error);
}

void CDurableStreamWriter::Abandon()
{
    m_file->Abandon();
}

bool CDurableStreamWriter::HasFailed() const
{
    return m_file->HasFailed();
}

unsigned int CDurableStreamWriter::Write(const void* data, unsigned int size)
{
    // All or nothing: a failed write counts as 0, never as a partial size.
    return m_file->Write(data, size) ? size : 0;
}

unsigned int CDurableStreamWriter::Tell()
{
    return static_cast<unsigned int>(m_file->GetSize());
}

unsigned int CDurableStreamWriter::WriteAt(const void* data, unsigned int size, unsigned int position)
{
    // Overwrite takes the position first, unlike WriteAt.
    return m_file->Overwrite(position, data, size) ? size : 0;
}

} // namespace Tovik
