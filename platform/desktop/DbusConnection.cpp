/*
 * A minimal D-Bus session bus client over a Unix socket. The constructor connects to the first
 * reachable unix: address, authenticates with EXTERNAL and sends Hello; after that, CallBus calls
 * methods of the bus itself with at most one string argument. Incoming bytes pile up in received_
 * through Fill, and Take cuts whole messages off its front. Answer waits for the reply with a
 * given serial and drops every other message it takes meanwhile, signals included, while Receive
 * hands signals that have already arrived to a handler without waiting. Replies must come within
 * kAnswerTime seconds.
 */
#include "platform/desktop/DbusConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/Error.h"
#include "platform/desktop/UnixSocket.h"

namespace lumora {

// One message as far as this connection reads it: its type, the header fields it looks at, and
// the body as the wire has it.
struct DbusConnection::Message {
    std::uint8_t type = 0;
    bool bigEndian = false;
    // Filled from the header field REPLY_SERIAL; Answer matches it against the serial Send
    // returned.
    std::uint32_t replySerial = 0;
    std::string interface;
    std::string member;
    std::string errorName;
    std::string signature;
    std::vector<std::uint8_t> bytes;  // the whole message, so that alignments count from its start
    // Offset of the body: the fixed 16 bytes plus the header fields, rounded up to a multiple of
    // 8.
    std::size_t bodyStart = 0;
};

namespace {

// Message type codes of the D-Bus wire format, found in the second byte of each message.
constexpr std::uint8_t kMethodCall = 1;
constexpr std::uint8_t kMethodReturn = 2;
constexpr std::uint8_t kError = 3;
constexpr std::uint8_t kSignal = 4;

// Header field codes of the D-Bus wire format. Send writes path, interface, member, destination
// and signature; Take keeps interface, member, error name, reply serial and signature.
enum HeaderField : std::uint8_t {
    kPath = 1,
    kInterface = 2,
    kMember = 3,
    kErrorName = 4,
    kReplySerial = 5,
    kDestination = 6,
    kSignature = 8,
};

// The wire's limit on one message (2^27 bytes).
constexpr std::size_t kMostBytes = std::size_t(1) << 27;

constexpr char kBusName[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";

// Reads values from a message, each at its alignment from the message's start. Error
// SessionBusMessageMalformed when one runs past its end.
class WireReader {
public:
    // Reads only between at and end. Take gives the fixed part and the header fields their own
    // end, so a read in one region cannot run into the next.
    WireReader(const std::vector<std::uint8_t>& bytes, bool bigEndian, std::size_t at,
               std::size_t end)
        : bytes_(bytes), bigEndian_(bigEndian), at_(at), end_(end) {}

    std::size_t At() const { return at_; }
    void Align(std::size_t alignment) {
        // Rounds up to the next multiple: 13 with alignment 8 becomes 16. Need(0) then fails when
        // the padding alone passes the end.
        at_ = (at_ + alignment - 1) / alignment * alignment;
        Need(0);
    }
    std::uint8_t Byte() {
        Need(1);
        return bytes_[at_++];
    }
    std::uint64_t Number(std::size_t size) {
        Align(size);
        Need(size);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Bytes are gathered most significant first: little-endian 01 00 00 00 reads index 3
            // first and yields 1.
            const std::size_t index = bigEndian_ ? i : size - 1 - i;
            value = (value << 8) | bytes_[at_ + index];
        }
        at_ += size;
        return value;
    }
    // A 32-bit length, then the text and its NUL; Signature uses a one-byte length instead.
    std::string String() {
        const std::size_t length = Number(4);
        return Text(length);
    }
    std::string Signature() { return Text(Byte()); }
    // A value of a basic type given by its signature code, read or passed over.
    std::string Basic(char code) {
        switch (code) {
            case 'y':
                return std::to_string(Byte());
            case 'n':
            case 'q':
                return std::to_string(Number(2));
            case 'b':
            case 'i':
            case 'u':
            case 'h':
                return std::to_string(Number(4));
            case 'x':
            case 't':
            case 'd':
                return std::to_string(Number(8));
            case 's':
            case 'o':
                return String();
            case 'g':
                return Signature();
            default:
                throw Error(ErrorKind::SessionBusMessageMalformed);
        }
    }

private:
    void Need(std::size_t size) const {
        // Ordered so that no subtraction wraps: at_ past end_ fails before end_ - at_ is taken.
        if (at_ > end_ || end_ - at_ < size) {
            throw Error(ErrorKind::SessionBusMessageMalformed);
        }
    }
    // `length` bytes and the NUL after them.
    std::string Text(std::size_t length) {
        // The NUL is stepped over along with the text but is not part of the returned string.
        Need(length + 1);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length + 1;
        return text;
    }

    const std::vector<std::uint8_t>& bytes_;
    bool bigEndian_;
    std::size_t at_;
    std::size_t end_;
};

// Writes a message in this machine's byte order, each value at its alignment.
class WireWriter {
public:
    std::vector<std::uint8_t> bytes;

    void Align(std::size_t alignment) {
        bytes.resize((bytes.size() + alignment - 1) / alignment * alignment, 0);
    }
    void Byte(std::uint8_t value) { bytes.push_back(value); }
    // Copies the value in this machine's byte order, which is why Send marks the message 'l' or
    // 'B' to match.
    void Uint(std::uint32_t value) {
        Align(4);
        const std::size_t at = bytes.size();
        bytes.resize(at + 4);
        std::memcpy(bytes.data() + at, &value, 4);
    }
    // Fills in a length that was first written as 0; the four bytes at `at` must already exist.
    void PatchUint(std::size_t at, std::uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
    }
    void String(std::string_view text) {
        Uint(static_cast<std::uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    void Signature(std::string_view text) {
        Byte(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    // A header field holding a string of type `code` ('s', 'o' or 'g').
    void Field(HeaderField field, char code, std::string_view value) {
        // Each header field is a struct, so it starts at a multiple of 8; then come its code, the
        // one-letter variant signature and the value.
        Align(8);
        Byte(field);
        Signature(std::string_view(&code, 1));
        if (code == 'g') {
            Signature(value);
        } else {
            String(value);
        }
    }
};

// True when the low byte of the value 1 is stored first.
bool LittleEndianMachine() {
    const std::uint16_t one = 1;
    std::uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value of `key` in an address's "key=value,..." part, its %XX escapes undone.
std::optional<std::string> AddressValue(std::string_view parameters, std::string_view key) {
    // Scans comma-separated pairs and returns the first whose key matches. A % not followed by two
    // hex digits stays literal, and path=/tmp/a%2Cb gives /tmp/a,b.
    while (!parameters.empty()) {
        const std::size_t comma = parameters.find(',');
        const std::string_view pair = parameters.substr(0, comma);
        parameters = comma == std::string_view::npos ? "" : parameters.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || pair.substr(0, equals) != key) {
            continue;
        }
        std::string value;
        const std::string_view escaped = pair.substr(equals + 1);
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            const int high = i + 2 < escaped.size() ? HexDigit(escaped[i + 1]) : -1;
            const int low = i + 2 < escaped.size() ? HexDigit(escaped[i + 2]) : -1;
            if (escaped[i] == '%' && high >= 0 && low >= 0) {
                value += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                value += escaped[i];
            }
        }
        return value;
    }
    return std::nullopt;
}

// Connects to a "unix:" address; -1 with errno set when it does not answer, -2 when the address
// names no socket this connection can reach.
int ConnectTo(std::string_view entry) {
    // Addresses with other transports count as -2, so ConnectToAddress moves on to the next entry
    // without recording a failure.
    if (!entry.starts_with("unix:")) {
        return -2;
    }
    const std::string_view parameters = entry.substr(5);
    const std::optional<std::string> path = AddressValue(parameters, "path");
    const std::optional<std::string> abstract = AddressValue(parameters, "abstract");
    // path wins when both keys are present.
    const std::string& name = path ? *path : abstract ? *abstract : std::string();
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    // The name must leave room in sun_path: for a path, the byte after it (already zero from
    // sockaddr_un{}) ends it.
    if ((!path && !abstract) || name.empty() || name.size() >= sizeof socketAddress.sun_path) {
        return -2;
    }
    // An abstract name starts with a NUL and has no end of its own.
    const std::size_t offset = path ? 0 : 1;
    std::memcpy(socketAddress.sun_path + offset, name.data(), name.size());
    // For a path, the length counts the name and its NUL; for an abstract name, it counts the
    // leading NUL and the name, with nothing after.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               name.size() + (path ? 1 : 0));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return -1;
    }
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&socketAddress), length) != 0) {
        // close may change errno, so the connect error is saved and restored for the caller's
        // SystemError.
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

// The first socket of the address that answers. Error SessionBusConnectFailed naming the last
// one tried, or SessionBusAddressUnusable when it names none.
int ConnectToAddress(std::string_view address) {
    // Entries are split on ';' and tried in order. Only a -1 records a failure, each one replacing
    // the last, so the error names the last entry that did not answer. An address with no usable
    // entry, an empty one included, gives SessionBusAddressUnusable.
    std::optional<Error> failure;
    std::string_view rest = address;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view entry = rest.substr(0, semicolon);
        rest = semicolon == std::string_view::npos ? "" : rest.substr(semicolon + 1);
        const int descriptor = ConnectTo(entry);
        if (descriptor >= 0) {
            return descriptor;
        }
        if (descriptor == -1) {
            failure.emplace(ErrorKind::SessionBusConnectFailed, std::vector{std::string(entry)},
                            SystemError(errno));
        }
    }
    if (failure) {
        throw *failure;
    }
    throw Error(ErrorKind::SessionBusAddressUnusable, {std::string(address)});
}

// kAnswerTime is in seconds, the unit the constructor and Answer use for their deadlines.
Error Silent() {
    return Error(ErrorKind::SessionBusSilent, {std::to_string(DbusConnection::kAnswerTime)});
}

// The bus gone while writing ends the connection.
void SendToBus(int socket, std::string_view bytes) {
    if (!SendAll(socket, bytes)) {
        throw Error(ErrorKind::SessionBusClosed);
    }
}

}  // namespace

// The authentication exchange starts with the NUL byte the protocol requires, then AUTH EXTERNAL
// with the effective user id's decimal digits hex-encoded: uid 1000 is sent as 31303030.
DbusConnection::DbusConnection(std::string_view address) : socket_(ConnectToAddress(address)) {
    // EXTERNAL: the bus knows the user from the socket; the user id is sent as hex of its digits.
    std::string command("\0AUTH EXTERNAL ", 15);
    for (const char digit : std::to_string(::geteuid())) {
        static constexpr char kHex[] = "0123456789abcdef";
        command += kHex[std::uint8_t(digit) >> 4];
        command += kHex[std::uint8_t(digit) & 0xF];
    }
    command += "\r\n";
    SendToBus(socket_.Get(), command);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kAnswerTime);
    std::string answer;
    // Waits for the server's first line. More than 4096 bytes without a line end stops the wait,
    // and the check below then judges whatever has arrived.
    while (answer.find("\r\n") == std::string::npos) {
        FillBefore(deadline);
        answer.assign(received_.begin(), received_.end());
        if (answer.size() > 4096) {
            break;
        }
    }
    answer = answer.substr(0, answer.find("\r\n"));
    if (!answer.starts_with("OK ")) {
        throw Error(ErrorKind::SessionBusRefused, {answer});
    }
    // Anything after the OK line is discarded before BEGIN switches the stream to messages. Hello
    // must be the first call; its reply is waited for but its contents are not read.
    received_.clear();
    SendToBus(socket_.Get(), "BEGIN\r\n");
    Answer(Send("Hello", {}));
}

void DbusConnection::CallBus(std::string_view method, std::string_view argument) {
    const Message answer = Answer(Send(method, argument));
    // When an error reply's body starts with a string, that string becomes the message text beside
    // the error name.
    if (answer.type == kError) {
        std::string text;
        if (answer.signature.starts_with('s')) {
            WireReader body(answer.bytes, answer.bigEndian, answer.bodyStart, answer.bytes.size());
            text = body.String();
        }
        throw Error(ErrorKind::SessionBusCallRefused, {answer.errorName, text});
    }
}

bool DbusConnection::Receive(const SignalHandler& handle) {
    // Polls without waiting, then handles every complete buffered message even when the connection
    // has closed. Non-signals are dropped, and only a signal's leading string arguments are kept,
    // stopping at the first argument of another type.
    const bool open = Fill(0);
    Message message;
    while (Take(message)) {
        if (message.type != kSignal) {
            continue;
        }
        DbusSignal signal{message.interface, message.member, {}};
        WireReader body(message.bytes, message.bigEndian, message.bodyStart, message.bytes.size());
        for (const char code : message.signature) {
            if (code != 's') {
                break;
            }
            signal.strings.push_back(body.String());
        }
        handle(signal);
    }
    return open;
}

std::uint32_t DbusConnection::Send(std::string_view member, std::string_view argument) {
    WireWriter out;
    // Fixed header: byte order, type, flags and version, then the body length at offset 4, the
    // serial at 8 and the header fields' length at 12; both lengths are patched in once known.
    out.Byte(LittleEndianMachine() ? 'l' : 'B');
    out.Byte(kMethodCall);
    out.Byte(0);  // flags
    out.Byte(1);  // the protocol's version
    out.Uint(0);  // the body's length, below
    // Each call takes the next serial, which is the value Answer later waits for.
    const std::uint32_t serial = ++serial_;
    out.Uint(serial);
    out.Uint(0);  // the header fields' length, below
    const std::size_t fieldsStart = out.bytes.size();
    out.Field(kPath, 'o', kBusPath);
    out.Field(kInterface, 's', kBusName);
    out.Field(kMember, 's', member);
    out.Field(kDestination, 's', kBusName);
    // An empty argument means no argument at all: no signature field and an empty body, so an
    // empty string cannot be sent.
    if (!argument.empty()) {
        out.Field(kSignature, 'g', "s");
    }
    // The fields' length excludes the padding that follows; the body then starts at the next
    // multiple of 8, the same offset Take computes.
    out.PatchUint(12, static_cast<std::uint32_t>(out.bytes.size() - fieldsStart));
    out.Align(8);
    const std::size_t bodyStart = out.bytes.size();
    if (!argument.empty()) {
        out.String(argument);
    }
    out.PatchUint(4, static_cast<std::uint32_t>(out.bytes.size() - bodyStart));
    SendToBus(socket_.Get(),
              std::string_view(reinterpret_cast<const char*>(out.bytes.data()), out.bytes.size()));
    return serial;
}

DbusConnection::Message DbusConnection::Answer(std::uint32_t serial) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kAnswerTime);
    Message message;
    for (;;) {
        // Messages that are not the awaited reply, signals included, are taken off the buffer and
        // dropped.
        while (Take(message)) {
            if ((message.type == kMethodReturn || message.type == kError) &&
                message.replySerial == serial) {
                return message;
            }
        }
        // Throws SessionBusSilent once the deadline passes and SessionBusClosed when the bus hangs
        // up.
        FillBefore(deadline);
    }
}

void DbusConnection::FillBefore(std::chrono::steady_clock::time_point deadline) {
    // Counts the remaining time in whole milliseconds, so less than one millisecond left counts as
    // expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        throw Silent();
    }
    if (!Fill(static_cast<int>(left.count()))) {
        throw Error(ErrorKind::SessionBusClosed);
    }
}

bool DbusConnection::Fill(int waitMs) {
    pollfd wait{socket_.Get(), POLLIN, 0};
    // A wait of 0 returns at once. Interrupted polls are retried, while any other poll error
    // reports the connection as unusable.
    while (::poll(&wait, 1, waitMs) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    std::array<std::uint8_t, 4096> buffer{};
    for (;;) {
        // Drains everything available without blocking. EAGAIN means the socket is empty but still
        // open, which also covers a poll that timed out; recv returning 0 means the peer closed.
        const ssize_t got = ::recv(socket_.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got > 0) {
            received_.insert(received_.end(), buffer.begin(), buffer.begin() + got);
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        return false;  // closed, or broken off
    }
}

bool DbusConnection::Take(Message& message) {
    // The fixed part: byte order, type, flags, version, the body's length, the serial, the header
    // fields' length.
    constexpr std::size_t kFixed = 16;
    if (received_.size() < kFixed) {
        return false;
    }
    // The first byte sets the byte order that every number in the message uses.
    if (received_[0] != 'l' && received_[0] != 'B') {
        throw Error(ErrorKind::SessionBusMessageMalformed);
    }
    const bool bigEndian = received_[0] == 'B';
    // Reads the fixed part from offset 4: the body length, the serial (skipped) and the header
    // fields' length.
    WireReader fixed(received_, bigEndian, 4, kFixed);
    const std::size_t bodyLength = fixed.Number(4);
    fixed.Number(4);
    const std::size_t fieldsLength = fixed.Number(4);
    if (bodyLength > kMostBytes || fieldsLength > kMostBytes) {
        throw Error(ErrorKind::SessionBusMessageMalformed);
    }
    // The body starts at the next multiple of 8 after the fields: 61 bytes of fields give 16 + 61
    // = 77, rounded up to 80.
    const std::size_t bodyStart = (kFixed + fieldsLength + 7) / 8 * 8;
    const std::size_t total = bodyStart + bodyLength;
    if (total > kMostBytes) {
        throw Error(ErrorKind::SessionBusMessageMalformed);
    }
    // An incomplete message stays in received_ until a later Fill completes it.
    if (received_.size() < total) {
        return false;
    }
    message = Message{};
    message.type = received_[1];
    message.bigEndian = bigEndian;
    message.bytes.assign(received_.begin(), received_.begin() + std::ptrdiff_t(total));
    message.bodyStart = bodyStart;
    received_.erase(received_.begin(), received_.begin() + std::ptrdiff_t(total));

    WireReader fields(message.bytes, bigEndian, kFixed, kFixed + fieldsLength);
    // Each field is aligned to 8 and holds a code byte, a one-type signature and a basic value.
    // Fields that are not kept are read and passed over, and REPLY_SERIAL comes back from decimal
    // text through stoul.
    while (fields.At() < kFixed + fieldsLength) {
        fields.Align(8);
        const std::uint8_t field = fields.Byte();
        const std::string type = fields.Signature();
        if (type.size() != 1) {
            throw Error(ErrorKind::SessionBusMessageMalformed);
        }
        const std::string value = fields.Basic(type.front());
        switch (field) {
            case kInterface:
                message.interface = value;
                break;
            case kMember:
                message.member = value;
                break;
            case kErrorName:
                message.errorName = value;
                break;
            case kReplySerial:
                message.replySerial = static_cast<std::uint32_t>(std::stoul(value));
                break;
            case kSignature:
                message.signature = value;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace lumora
