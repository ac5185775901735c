#pragma once
// A script template split once into fixed text and holes, for the scripts the host evaluates
// again and again (event deliveries, channel messages): filling it is a few appends into one
// buffer reserved at its final size.
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/json/value.hpp>

namespace kelto::host::scripts {

using TemplateValues = std::vector<std::pair<std::string, boost::json::value>>;

class ScriptTemplate {
  public:
    // `text` with each `__TEMPLATE_name__` of `fixed` replaced by the JSON text of its value now;
    // the names of `holes` stay open, to be filled by fill() in this order. Any other name, a
    // hole missing or out of order, is an error in the script.
    ScriptTemplate(std::string_view text, const TemplateValues& fixed,
                   std::initializer_list<std::string_view> holes = {});
    // The embedded script of that file name; its leading "//" lines are notes for the reader and
    // are left out.
    static ScriptTemplate embedded(std::string_view file_name, const TemplateValues& fixed,
                                   std::initializer_list<std::string_view> holes = {});

    // The script with its holes filled in order. Each value is JSON text (a string_view) or a
    // function that appends JSON text to the script; `value_bytes` is what the values add, for
    // the reservation.
    template <class... Values>
    std::string fill(std::size_t value_bytes, const Values&... values) const {
        if (sizeof...(Values) + 1 != pieces_.size()) {
            throw std::logic_error("a script template filled with the wrong number of values");
        }
        std::string script;
        script.reserve(fixed_bytes_ + value_bytes);
        std::size_t piece = 0;
        ((script += pieces_[piece++], append(script, values)), ...);
        script += pieces_.back();
        return script;
    }

  private:
    static void append(std::string& script, std::string_view json) { script += json; }
    template <class Writer>
    requires std::is_invocable_v<const Writer&, std::string&>
    static void append(std::string& script, const Writer& write) { write(script); }

    // The fixed text before each hole, and after the last.
    std::vector<std::string> pieces_;
    std::size_t fixed_bytes_ = 0;
};

}  // namespace kelto::host::scripts
