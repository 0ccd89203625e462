#include "platform/stream.h"

#include "platform/failure.h"

void ReadStream::ReadExact(void* buffer, size_t count) {
  if (Read(buffer, count) != count) throw StreamReadError();
}
