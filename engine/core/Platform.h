#pragma once
// The services the engine takes from the platform. Everything here is implemented in platform/;
// no other engine file reaches the operating system, SDL or the image libraries for these needs.
// All functions are for the main thread. Texts are UTF-8.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Weft
{
namespace Platform
{

// Images -------------------------------------------------------------------------------------

// Decodes a PNG or JPEG resource (the name resolves through getResourcePath) into premultiplied
// 8-bit RGBA, top row first, rows packed. The image is stretched over power-of-two storage;
// width and height receive that storage size. The caller owns the buffer (delete[]).
// Returns null, outputs untouched, when there is no such file, it is not a decodable image, or
// its size is zero or beyond the largest texture the renderer can take.
std::uint8_t* loadImagePixels(const char* fileName, std::uint32_t& width, std::uint32_t& height,
                              std::uint32_t& bitsPerPixel, std::uint32_t& bytesPerPixel);

// The image's own pixel size, read from the file's header without decoding it; 0 by 0 when the
// file holds no PNG or JPEG header, or its size is zero or beyond kMaxImageSide.
void getImageSize(const char* fileName, std::uint32_t& width, std::uint32_t& height);

// How loadImage lays an image out on texture storage.
enum ImageStorage
{
    IS_OwnSize,             // storage of the image's own size
    IS_PowerOfTwoPadded,    // power-of-two storage, the image unscaled in its top-left corner
    IS_PowerOfTwoStretched, // power-of-two storage, the image stretched over all of it
};

// Decodes a resource once, as loadImagePixels does, onto storage of the given layout. The padding
// repeats the image's last column and row. imageWidth and imageHeight receive the image's own
// size, storageWidth and storageHeight the buffer's. Null, outputs untouched, where
// loadImagePixels gives none.
std::uint8_t* loadImage(const char* fileName, ImageStorage storage, std::uint32_t& imageWidth,
                        std::uint32_t& imageHeight, std::uint32_t& storageWidth, std::uint32_t& storageHeight);

// Starts decoding these resources on background threads, so that a later loadImage of one of
// them only takes (or waits for) the result. A name already pending is not started again.
void prefetchImages(const std::vector<std::string>& fileNames);
// Frees the prefetched decodes that no loadImage has taken; those not yet started never run.
void discardPrefetchedImages();

// Largest accepted image side, in pixels, before and after rounding up to a power of two.
constexpr std::uint32_t kMaxImageSide = 16384;

// Clocks -------------------------------------------------------------------------------------

// Calendar time in seconds; only differences of two readings are meaningful.
double getAbsoluteTime();
// Raw monotonic ticks; one tick is one nanosecond here.
std::uint64_t getTicks();
// Monotonic seconds: whole nanoseconds converted to seconds. Never runs backwards.
double getTimeSeconds();

// Replaces the platform clocks while installed (tests). Not owned.
class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual std::uint64_t getMonotonicNanoseconds() = 0;
    virtual double getCalendarSeconds() = 0;
};
// nullptr restores the system clocks.
void setClockSource(ClockSource* source);

// Web links and the pasteboard ---------------------------------------------------------------

// Opens an http or https address in the user's browser (no shell involved). Anything else,
// and any failure, is dropped silently.
void openURL(const std::string& address);
// Whether openURL would hand the address on: http or https with a host, no blanks or control
// characters.
bool isOpenableURL(const std::string& address);
// Replaces what openURL hands addresses to (tests); nullptr restores the browser.
using URLOpener = void (*)(const std::string& address);
void setURLOpener(URLOpener opener);

void setClipboardText(const char* text);
// The pasteboard's text; empty when it holds none.
std::string getClipboardText();
// An in-memory pasteboard instead of the system one (tests, and any run without a video
// subsystem, which gets it automatically).
void useMemoryClipboard(bool useMemory);

// Files and folders --------------------------------------------------------------------------

// The user's data folder, without a trailing "/": $WEFT_USER_DATA_DIR when set, else the
// per-user application data folder. Empty when there is none.
std::string getDocumentsDirectory();

// The resource folder: $WEFT_RESOURCE_DIR when set, else "bundle" next to the executable.
std::string getResourceDirectory();

// Path of the regular file name.type in the resource folder (name alone when type is empty),
// or the empty string when it is not there. Absolute names and ".." components are refused.
std::string getBundleResourcePath(const char* name, const char* type);
bool resourceExists(const char* name, const char* type);
// Splits the file name at its last "." into name and type (both the whole name without a dot)
// and resolves it with getBundleResourcePath.
std::string getResourcePath(const std::string& fileName);

// Replaces text with every byte of the regular file at path. A missing, unreadable or
// non-regular path leaves text unchanged.
void readFileToString(const std::string& path, std::string& text);

// Platform log -------------------------------------------------------------------------------

// One line on the standard error stream. The format is always a literal of the code; values,
// texts from outside included, go in as arguments. Line breaks in the result become blanks.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Settings-store bridge ----------------------------------------------------------------------
// Every operation works on the innermost open dictionary; an open-read-close or
// begin-write-end sequence completes before anything else uses the bridge.

// Pushes the dictionary under key (in the innermost open one, or at the store's top level when
// none is open). False, nothing pushed, when there is none: a text entry counts as absent.
bool storeOpenForRead(const std::string& key);
// Pops the innermost dictionary; nothing when none is open.
void storeClose();
// out receives the text entries of the innermost dictionary.
void storeReadValues(std::map<std::string, std::string>& out);
// out receives the keys of the dictionary entries of the innermost dictionary, in key order.
void storeReadChildNames(std::vector<std::string>& out);
// Pushes a new, empty dictionary to be filled.
void storeBeginWrite();
// Sets every pair on the innermost dictionary as text.
void storeWriteValues(const std::map<std::string, std::string>& values);
// Pops the innermost dictionary and stores it under key in the one below; when it was the
// outermost, it replaces the whole tree under key at the top level and the store is written
// to permanent storage before this returns. False when that tree did not reach permanent
// storage (it is tried again at the next write).
bool storeEndWrite(const std::string& key);
// What the store keeps under the top-level key is moved aside, as an unreadable file is, before
// the next write replaces it: once, for a tree whose values did not read as what they stand for.
void storeSetAside(const std::string& key);

} // namespace Platform
} // namespace Weft
