// The "image" family: RGBA images as resources of the calling web view. Answers on the calling
// thread.
#include <cstdint>
#include <vector>

#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/family_roles.hpp"
#include "host/commands/image_command_names.hpp"
#include "host/commands/image_resource.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

// This build decodes no image file formats.
constexpr std::string_view kNoDecodingFromBytes =
    "decoding images from bytes is supported only when ICO or PNG image support is built in";
constexpr std::string_view kNoDecodingFromPath =
    "reading image files is supported only when ICO or PNG image support is built in";

// Finds the image that "rid" names in the calling web view's own table, so an id drawn in another
// web view's table is not looked up there. The returned shared pointer keeps the image alive while
// the command reads it.
std::expected<SharedImage, std::string> image_of_call(ResourceTables& tables,
                                                      const CommandArguments& args,
                                                      const Invocation& call) {
    KELTO_TRY(const auto rid, args.required<std::uint32_t>("rid"));
    auto table = tables.webview_resources(call.webview_label);
    // A web view that is gone and an id without an image in its table both end as null here, and
    // so give the page the same invalid-id failure.
    SharedImage image = table ? table->get<ImageResource>(rid) : nullptr;
    if (!image) {
        return std::unexpected(invalid_resource_id_message(rid));
    }
    return image;
}

// "[r,g,b,a,...]" straight from the bytes: an image can be large.
std::string byte_array_text(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Each byte needs at most three digits and a comma, and the brackets two more, so the text
    // never has to grow. For the bytes 0 and 255 this reserves 10 characters and "[0,255]" uses 7.
    text.reserve(bytes.size() * 4 + 2);
    text += '[';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            text += ',';
        }
        text += std::to_string(bytes[i]);
    }
    text += ']';
    return text;
}

CommandAnswer new_image(ResourceTables& tables, const CommandArguments& args,
                        const Invocation& call) {
    KELTO_TRY(auto rgba, args.required<std::vector<std::uint8_t>>("rgba"));
    KELTO_TRY(const auto width, args.required<std::uint32_t>("width"));
    KELTO_TRY(const auto height, args.required<std::uint32_t>("height"));
    // Takes the bytes over without copying them. `make` can refuse the combination of size and
    // bytes, and that failure goes back to the page before a table entry exists.
    KELTO_TRY(auto image, runtime::RgbaImage::make(width, height, std::move(rgba)));
    auto table = tables.webview_resources(call.webview_label);
    if (!table) {
        return std::unexpected("webview not found");
    }
    auto id = table->add(std::make_shared<ImageResource>(std::move(image)));
    if (!id) {
        return std::unexpected("failed to draw a resource id: " + id.error().message());
    }
    return json_answer(*id);
}

CommandAnswer image_rgba(ResourceTables& tables, const CommandArguments& args,
                         const Invocation& call) {
    KELTO_TRY(const auto image, image_of_call(tables, args, call));
    return outcome::Json{byte_array_text(image->rgba())};
}

CommandAnswer image_size(ResourceTables& tables, const CommandArguments& args,
                         const Invocation& call) {
    KELTO_TRY(const auto image, image_of_call(tables, args, call));
    // Boost.JSON reads a list made up only of pairs that start with a string as an object, so the
    // page receives {"width": ..., "height": ...} and not nested arrays.
    return json_answer({{"width", image->width()}, {"height", image->height()}});
}

}  // namespace

std::unique_ptr<CommandFamily> make_image_family(TaskPoster poster, ResourceTables& tables) {
    auto family = std::make_unique<CommandTableFamily>(kImageCommands, RunOn::calling_thread,
                                                       std::move(poster));
    using Handler = CommandAnswer (*)(ResourceTables&, const CommandArguments&, const Invocation&);
    const std::pair<const char*, Handler> handlers[] = {
        {"new", new_image}, {"rgba", image_rgba}, {"size", image_size}};
    for (const auto& [command, handler] : handlers) {
        // The lambda holds `tables` by reference, so the tables must outlive the family, while the
        // handler is a plain function pointer and is copied.
        family->add(command,
                    [&tables, handler](const CommandArguments& args, const Invocation& call) {
                        return handler(tables, args, call);
                    });
    }
    // These two commands fail whatever they are sent, so they are entered as taking no payload and
    // a large image is not kept just to be refused.
    family->add_without_payload("from_bytes", [](const Invocation&) -> CommandAnswer {
        return std::unexpected(std::string(kNoDecodingFromBytes));
    });
    family->add_without_payload("from_path", [](const Invocation&) -> CommandAnswer {
        return std::unexpected(std::string(kNoDecodingFromPath));
    });
    return family;
}

}  // namespace kelto::host::commands
