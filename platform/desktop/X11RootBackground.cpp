#include "platform/desktop/X11RootBackground.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/ScreenImage.h"
#include "platform/desktop/MonitorPainting.h"

namespace lumora {
namespace {

using RootPainting = X11RootBackground::RootPainting;
using RootPlace = X11RootBackground::RootPlace;
using RootLayout = X11RootBackground::RootLayout;

[[noreturn]] void Fail(const Error& reason) {
    throw Error(ErrorKind::X11Failed, {}, reason);
}

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// A reply, freed with malloc's free as xcb requires.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// Requests are asked first and their replies read later, so that several share one round trip:
// under load each round trip waits for the X server to be given a processor.
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, std::string_view name) {
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
}

xcb_atom_t AtomAnswer(xcb_connection_t* connection, xcb_intern_atom_cookie_t question,
                      std::string_view name) {
    auto reply = Owned(xcb_intern_atom_reply(connection, question, nullptr));
    if (!reply) {
        Fail(Error(ErrorKind::X11AtomUnanswered, {std::string(name)}));
    }
    return reply->atom;
}

xcb_get_property_cookie_t AskNamedPixmap(xcb_connection_t* connection, xcb_window_t root,
                                         xcb_atom_t property) {
    return xcb_get_property(connection, 0, root, property, XCB_ATOM_PIXMAP, 0, 1);
}

// The pixmap an earlier run named in the property; XCB_NONE when there is none.
xcb_pixmap_t NamedPixmap(xcb_connection_t* connection, xcb_get_property_cookie_t question) {
    auto reply = Owned(xcb_get_property_reply(connection, question, nullptr));
    if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4) {
        return XCB_NONE;
    }
    return *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
}

// The visual of the root window must store 0x00RRGGBB in 32-bit pixels, as ScreenImage holds them.
void CheckTrueColour(xcb_connection_t* connection, const xcb_screen_t& screen) {
    bool fits = false;
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem && !fits;
         xcb_depth_next(&depths)) {
        if (depths.data->depth != screen.root_depth) {
            continue;
        }
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t& visual = *visuals.data;
            if (visual.visual_id == screen.root_visual) {
                fits = visual._class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       visual.red_mask == 0xFF0000 && visual.green_mask == 0x00FF00 &&
                       visual.blue_mask == 0x0000FF;
            }
        }
    }
    bool thirtyTwoBits = false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen.root_depth) {
            thirtyTwoBits = formats.data->bits_per_pixel == 32;
        }
    }
    if (!fits || !thirtyTwoBits || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        Fail(Error(ErrorKind::X11ScreenNotTrueColor, {std::to_string(screen.root_depth)}));
    }
}

void CheckRequest(xcb_connection_t* connection, xcb_void_cookie_t cookie, ErrorKind refused) {
    if (auto error = Owned(xcb_request_check(connection, cookie))) {
        Fail(Error(refused, {std::to_string(error->error_code)}));
    }
}

// A System V shared memory segment, detached and removed with the object.
class SharedSegment {
public:
    explicit SharedSegment(std::size_t size) {
        id_ = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id_ >= 0) {
            void* address = shmat(id_, nullptr, 0);
            address_ = address == reinterpret_cast<void*>(-1) ? nullptr : address;
#ifdef MADV_POPULATE_WRITE
            // Its pages made in one call, not a fault at a time as they are painted: a screen's
            // are thousands. Older kernels refuse it, and fault them as before.
            if (address_) {
                madvise(address_, size, MADV_POPULATE_WRITE);
            }
#endif
            // Removed at once: it lives until the last process detaches, and never leaks.
            shmctl(id_, IPC_RMID, nullptr);
        }
    }
    ~SharedSegment() {
        if (address_) {
            shmdt(address_);
        }
    }
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    int Id() const {
        return id_;
    }
    void* Address() const {
        return address_;
    }

private:
    int id_ = -1;
    void* address_ = nullptr;
};

// The paintings as the server is handed them: painted straight into a segment of memory shared
// with the server (MIT-SHM), which spares copying them and the server reading megabytes from the
// socket; where the server or the system offers no shared memory (a remote display), in our own
// memory, sent over the connection. Each painting has a part of its own, rows one after another.
class RootPixels {
public:
    RootPixels(xcb_connection_t* connection, const std::vector<RootPainting>& paintings) {
        std::size_t count = 0;
        for (const RootPainting& painting : paintings) {
            offsets_.push_back(count);
            count += std::size_t(painting.width) * std::size_t(painting.height);
        }
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection, &xcb_shm_id);
        if (extension && extension->present) {
            segment_ = std::make_unique<SharedSegment>(count * sizeof(std::uint32_t));
        }
        if (segment_ && segment_->Address()) {
            pixels_ = static_cast<std::uint32_t*>(segment_->Address());
        } else {
            own_.resize(count);
            pixels_ = own_.data();
        }
        for (std::size_t i = 0; i < paintings.size(); ++i) {
            areas_.push_back({pixels_ + offsets_[i], paintings[i].width, paintings[i].height,
                              std::size_t(paintings[i].width)});
        }
    }

    const ScreenArea& Area(std::size_t painting) const { return areas_[painting]; }

    // Puts each shown painting at its place in the pixmap.
    void Put(xcb_connection_t* connection, xcb_pixmap_t pixmap, xcb_gcontext_t context,
             std::uint8_t depth, const std::vector<RootPlace>& places) const {
        if (!PutShared(connection, pixmap, context, depth, places)) {
            for (const RootPlace& place : places) {
                PutOverConnection(connection, pixmap, context, depth, place);
            }
        }
    }

private:
    // False when the server cannot attach the segment: e.g. a server on another machine cannot
    // reach our memory, although it offers the extension.
    bool PutShared(xcb_connection_t* connection, xcb_pixmap_t pixmap, xcb_gcontext_t context,
                   std::uint8_t depth, const std::vector<RootPlace>& places) const {
        if (!segment_ || !segment_->Address()) {
            return false;
        }
        const xcb_shm_seg_t attached = xcb_generate_id(connection);
        if (auto error = Owned(xcb_request_check(
                connection,
                xcb_shm_attach_checked(connection, attached,
                                       static_cast<std::uint32_t>(segment_->Id()), 1)))) {
            return false;
        }
        std::vector<xcb_void_cookie_t> puts;
        for (const RootPlace& place : places) {
            const ScreenArea& area = areas_[place.painting];
            const auto width = static_cast<std::uint16_t>(area.width);
            const auto height = static_cast<std::uint16_t>(area.height);
            puts.push_back(xcb_shm_put_image_checked(
                connection, pixmap, context, width, height, 0, 0, width, height,
                static_cast<std::int16_t>(place.x), static_cast<std::int16_t>(place.y), depth,
                XCB_IMAGE_FORMAT_Z_PIXMAP, 0, attached,
                static_cast<std::uint32_t>(offsets_[place.painting] * sizeof(std::uint32_t))));
        }
        // The first check waits for the server to have copied every painting before the segment
        // goes; the others are answered by then.
        bool put = true;
        for (const xcb_void_cookie_t cookie : puts) {
            put = !Owned(xcb_request_check(connection, cookie)) && put;
        }
        xcb_shm_detach(connection, attached);
        return put;
    }

    // Sends a painting in bands that fit in one request.
    void PutOverConnection(xcb_connection_t* connection, xcb_pixmap_t pixmap,
                           xcb_gcontext_t context, std::uint8_t depth,
                           const RootPlace& place) const {
        const ScreenArea& area = areas_[place.painting];
        const std::uint64_t maxBytes =
            std::uint64_t{xcb_get_maximum_request_length(connection)} * 4;
        const std::uint64_t rowBytes = std::uint64_t(area.width) * 4;
        const auto bandRows = static_cast<std::int32_t>(
            std::max<std::uint64_t>(1, (maxBytes - 64) / std::max<std::uint64_t>(rowBytes, 1)));
        for (std::int32_t top = 0; top < area.height; top += bandRows) {
            const std::int32_t rows = std::min(bandRows, area.height - top);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, context,
                          static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(rows),
                          static_cast<std::int16_t>(place.x),
                          static_cast<std::int16_t>(place.y + top), 0, depth,
                          static_cast<std::uint32_t>(rowBytes * std::uint64_t(rows)),
                          reinterpret_cast<const std::uint8_t*>(area.Row(top)));
        }
    }

    std::vector<std::size_t> offsets_;  // of each painting's first pixel
    std::vector<ScreenArea> areas_;
    std::unique_ptr<SharedSegment> segment_;  // none without MIT-SHM
    ScreenPixels own_;
    std::uint32_t* pixels_ = nullptr;
};

}  // namespace

X11RootBackground::X11RootBackground(ScreenPainter painter) : painter_(std::move(painter)) {}

void X11RootBackground::Show(const std::filesystem::path& picture, WallpaperPlacement placement) {
    PaintRoot([&](std::int32_t width, std::int32_t height) {
        return RootLayout{
            {{width, height, [&](const ScreenArea& area) { painter_(picture, placement, area); }}},
            {{0, 0, 0}}};
    });
}

void X11RootBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    PaintRoot([&](std::int32_t, std::int32_t) {
        // Like monitors share a painting, put at each of their places.
        RootLayout layout;
        std::vector<std::size_t> paintingOf;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const MonitorPicture& shown = monitors[i];
            std::size_t like = i;
            for (std::size_t earlier = 0; earlier < i && like == i; ++earlier) {
                if (ShowSamePainting(monitors[earlier], shown)) {
                    like = earlier;
                }
            }
            if (like == i) {
                paintingOf.push_back(layout.paintings.size());
                layout.paintings.push_back({shown.monitor.width, shown.monitor.height,
                                            [&shown, this](const ScreenArea& area) {
                                                painter_(shown.picture, shown.placement, area);
                                            }});
            } else {
                paintingOf.push_back(paintingOf[like]);
            }
            layout.places.push_back({paintingOf[i], shown.monitor.x, shown.monitor.y});
        }
        return layout;
    });
}

void X11RootBackground::PaintRoot(const Planner& plan) {
    int screenNumber = 0;
    Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get())) {
        const char* display = std::getenv("DISPLAY");
        Fail(Error(ErrorKind::X11DisplayUnreachable, {std::string(display ? display : "")}));
    }
    xcb_connection_t* x = connection.get();
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    if (!screens.rem) {
        Fail(Error(ErrorKind::X11ScreenMissing, {std::to_string(screenNumber)}));
    }
    const xcb_screen_t& screen = *screens.data;
    CheckTrueColour(x, screen);

    // The root's atoms are asked now, and answered with whether the server shares memory.
    constexpr std::string_view kRootPixmapName = "_XROOTPMAP_ID";
    constexpr std::string_view kSetRootName = "ESETROOT_PMAP_ID";
    xcb_prefetch_extension_data(x, &xcb_shm_id);
    const xcb_intern_atom_cookie_t rootPixmapQuestion = AskAtom(x, kRootPixmapName);
    const xcb_intern_atom_cookie_t setRootQuestion = AskAtom(x, kSetRootName);

    // Decode before anything changes on the server: a bad picture leaves the screen as it was.
    const RootLayout layout = plan(screen.width_in_pixels, screen.height_in_pixels);
    RootPixels pixels(x, layout.paintings);
    for (std::size_t i = 0; i < layout.paintings.size(); ++i) {
        layout.paintings[i].paint(pixels.Area(i));
    }

    // The pixmap must outlive us, and so must not die with this connection; the server is held
    // so that no other client sees the properties half-changed.
    const xcb_atom_t rootPixmapAtom = AtomAnswer(x, rootPixmapQuestion, kRootPixmapName);
    const xcb_atom_t setRootAtom = AtomAnswer(x, setRootQuestion, kSetRootName);
    xcb_grab_server(x);
    // By custom the earlier setter's resources are freed only when both properties name its
    // pixmap: then nobody else draws with it.
    const xcb_get_property_cookie_t setRootPixmap = AskNamedPixmap(x, screen.root, setRootAtom);
    const xcb_get_property_cookie_t rootPixmap = AskNamedPixmap(x, screen.root, rootPixmapAtom);
    xcb_pixmap_t earlier = NamedPixmap(x, setRootPixmap);
    if (earlier != NamedPixmap(x, rootPixmap)) {
        earlier = XCB_NONE;
    }

    const xcb_pixmap_t pixmap = xcb_generate_id(x);
    CheckRequest(x,
                 xcb_create_pixmap_checked(x, screen.root_depth, pixmap, screen.root,
                                           screen.width_in_pixels, screen.height_in_pixels),
                 ErrorKind::X11PixmapRefused);
    const xcb_gcontext_t context = xcb_generate_id(x);
    const std::uint32_t black = 0;
    xcb_create_gc(x, context, pixmap, XCB_GC_FOREGROUND, &black);
    // A new pixmap holds whatever the server's memory held: the root outside every monitor is
    // black. One painting that covers the whole screen needs none of it.
    const bool coversScreen =
        layout.places.size() == 1 && layout.places.front().x == 0 && layout.places.front().y == 0 &&
        layout.paintings[layout.places.front().painting].width == screen.width_in_pixels &&
        layout.paintings[layout.places.front().painting].height == screen.height_in_pixels;
    if (!coversScreen) {
        const xcb_rectangle_t whole{0, 0, screen.width_in_pixels, screen.height_in_pixels};
        xcb_poly_fill_rectangle(x, pixmap, context, 1, &whole);
    }
    pixels.Put(x, pixmap, context, screen.root_depth, layout.places);
    xcb_free_gc(x, context);

    const std::uint32_t background = pixmap;
    xcb_change_window_attributes(x, screen.root, XCB_CW_BACK_PIXMAP, &background);
    xcb_clear_area(x, 0, screen.root, 0, 0, 0, 0);
    for (const xcb_atom_t property : {rootPixmapAtom, setRootAtom}) {
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, screen.root, property, XCB_ATOM_PIXMAP, 32, 1,
                            &pixmap);
    }
    // Whoever set the earlier background kept its resources for it; it is ours to free now.
    if (earlier != XCB_NONE && earlier != pixmap) {
        xcb_kill_client(x, earlier);
    }
    xcb_set_close_down_mode(x, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    xcb_ungrab_server(x);
    CheckRequest(x, xcb_no_operation_checked(x), ErrorKind::X11BackgroundRefused);
}

}  // namespace lumora
