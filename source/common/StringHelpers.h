#pragma once
/**
 * Text helpers every subsystem uses: printf-style formatting (the text of
 * every log line), splitting at a separator, replacing and XML escaping.
 */
#include <OgrePrerequisites.h>
#include <cstdarg>

using Ogre::String;

/** Formats into a 1024-byte buffer: a longer result keeps its first 1023 characters. */
String FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
String FormatStringV(const char* format, va_list args);

/** Splits at the first separator. Without one, before is empty and after the whole text. */
String SplitString(const String& text, const String& separator, String& before, String& after);

/** Replaces occurrences of what, searching from the start each time; gives the count. */
int ReplaceAll(String& text, const String& what, const String& with);

/** Replaces &, <, >, " and ' by their entities, each character once. */
String EscapeXml(const String& text);
