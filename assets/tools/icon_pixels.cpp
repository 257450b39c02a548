// SPDX-License-Identifier: MIT
// Turns the icons' XPM files into constant pixel arrays compiled into the program, so that it
// decodes nothing at start-up: icon_pixels HEADER SOURCE XPM... Each image is named after its
// file. Only what make_assets writes is read (one colour a key, "None" or "#rrggbb"); anything
// else ends the build with the reason rather than with different pixels.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Image
{
    std::string name;
    // The file's name without its folder; it appears only in a comment of the generated header.
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB
};

// The text of each C string in the file, in order; comments are skipped.
std::vector<std::string> strings(const std::string &text)
{
    std::vector<std::string> result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", at + 2);
            if (end == std::string::npos)
                throw std::runtime_error("unterminated comment");
            // This is the closing slash; the loop's own increment then steps past it.
            at = end + 1;
        } else if (text[at] == '"') {
            std::string value;
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                // The backslash is dropped and the next character taken as it is, so an escaped
                // quote becomes part of the value and does not end it.
                if (text[at] == '\\' && at + 1 < text.size())
                    ++at;
                value += text[at];
            }
            if (at == text.size())
                throw std::runtime_error("unterminated string");
            result.push_back(value);
        }
    }
    return result;
}

// Gives 0xAARRGGBB: "None" in any letter case becomes 0, wholly transparent, and "#FFFF00" becomes
// 0xffffff00, opaque yellow.
std::uint32_t colour(const std::string &value)
{
    std::string lower;
    for (const char c : value)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "none")
        return 0;
    // Length and digits are checked first, because std::stoul would accept a shorter number and
    // stop quietly at the first bad character.
    if (lower.size() == 7 && lower[0] == '#'
        && lower.find_first_not_of("0123456789abcdef", 1) == std::string::npos)
        return 0xff000000u | std::uint32_t(std::stoul(lower.substr(1), nullptr, 16));
    throw std::runtime_error("colour \"" + value + "\" is neither None nor #rrggbb");
}

// Expects the strings in XPM order: the header, a line for each colour, then a line for each row
// of pixels. The exceptions leave out the file's name, which main() puts in front of the reason;
// main() also fills in the image's two names.
Image read(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string> lines = strings(text);
    if (lines.empty())
        throw std::runtime_error("no XPM header");
    Image image;
    int colours = 0, perPixel = 0;
    std::istringstream header(lines[0]);
    if (!(header >> image.width >> image.height >> colours >> perPixel) || image.width <= 0
        || image.height <= 0 || colours <= 0 || perPixel <= 0 || perPixel > 4)
        throw std::runtime_error("XPM header \"" + lines[0] + "\" is not understood");
    // A 16 x 16 image with 5 colours must have 1 + 5 + 16 = 22 strings. Once this holds, the
    // indexes used below stay within the list.
    if (lines.size() != 1 + std::size_t(colours) + std::size_t(image.height))
        throw std::runtime_error("wrong number of lines");

    std::unordered_map<std::string, std::uint32_t> table;
    for (int i = 1; i <= colours; ++i) {
        const std::string &line = lines[std::size_t(i)];
        // The key is cut off by position, not read as a word, since it may be a space. The
        // std::min keeps substr from throwing on a line shorter than the key, which the test below
        // then refuses with a clearer reason.
        std::istringstream words(line.substr(std::min<std::size_t>(perPixel, line.size())));
        std::string key, value;
        // Exactly two words may follow the key, "c" and the colour: the last read has to fail, so
        // a line with anything more is refused.
        if (line.size() <= std::size_t(perPixel) || !(words >> key >> value) || key != "c"
            || words >> key)
            throw std::runtime_error("colour line \"" + line + "\" is not understood");
        // emplace keeps the existing entry and returns false for a repeated key, which would
        // otherwise go unnoticed.
        if (!table.emplace(line.substr(0, std::size_t(perPixel)), colour(value)).second)
            throw std::runtime_error("colour key \"" + line.substr(0, perPixel) + "\" twice");
    }

    image.pixels.reserve(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::string &row = lines[std::size_t(1 + colours + y)];
        // At two characters a pixel, a row of 16 pixels needs 32. The exact length gives substr a
        // whole key each time and adds exactly width pixels for each row.
        if (row.size() != std::size_t(image.width) * std::size_t(perPixel))
            throw std::runtime_error("row " + std::to_string(y) + " has the wrong length");
        for (std::size_t at = 0; at < row.size(); at += std::size_t(perPixel)) {
            const auto found = table.find(row.substr(at, std::size_t(perPixel)));
            if (found == table.end())
                throw std::runtime_error("row " + std::to_string(y) + " has an unknown colour");
            image.pixels.push_back(found->second);
        }
    }
    return image;
}

// Turns "icons/smiley32.xpm" into "smiley32": the folder goes, and so does everything from the
// first dot. The result becomes an identifier in the generated code, hence the limits on its
// characters.
std::string baseName(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))
        || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
            != std::string::npos)
        throw std::runtime_error("the file's name is no C++ name");
    return name;
}

void write(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so a late failure such as a full disk shows in the
    // test below, as does a failed open.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// The generated source includes this header, and the extern declarations give its const objects
// external linkage; a const at namespace scope would otherwise be private to that source.
std::string headerText(const std::vector<Image> &images)
{
    std::string text
        = "// Made by icon_pixels from the files named below; edit those, not this.\n"
          "// An XPM pixel is opaque or transparent, so the colours stand premultiplied.\n"
          "#pragma once\n\n#include \"platform/Icons.h\"\n\nnamespace assets {\n\n";
    for (const Image &image : images)
        text += "extern const platform::IconPixels " + image.name + "; // " + image.file + "\n";
    return text + "\n} // namespace assets\n";
}

std::string sourceText(const std::vector<Image> &images)
{
    std::string text = "// Made by icon_pixels from the icons' XPM files; edit those, not this.\n"
                       "#include \"assets/IconPixels.h\"\n\nnamespace assets {\n\nnamespace {\n\n";
    for (const Image &image : images) {
        text += "const quint32 " + image.name + "Pixels[] = {";
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            char value[16];
            // Ten characters, a comma and the terminating zero make 12, which fit the buffer.
            std::snprintf(value, sizeof value, "0x%08x,", unsigned(image.pixels[i]));
            text += (i % 8 == 0 ? "\n    " : " ") + std::string(value);
        }
        text += "\n};\n\n";
    }
    text += "} // namespace\n\n";
    for (const Image &image : images)
        text += "const platform::IconPixels " + image.name + "{" + std::to_string(image.width)
            + ", " + std::to_string(image.height) + ", " + image.name + "Pixels};\n";
    return text + "\n} // namespace assets\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_pixels HEADER SOURCE XPM...\n");
        return 2;
    }
    // Every XPM is read before anything is written, so a bad one leaves both outputs as they were.
    std::vector<Image> images;
    for (int i = 3; i < argc; ++i) {
        const std::string file = argv[i];
        try {
            Image image = read(file);
            image.name = baseName(file);
            // Without a slash, npos + 1 wraps round to 0 and the whole name is kept.
            image.file = file.substr(file.find_last_of('/') + 1);
            images.push_back(std::move(image));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "icon_pixels: %s: %s\n", file.c_str(), e.what());
            return 1;
        }
    }
    try {
        write(argv[1], headerText(images));
        write(argv[2], sourceText(images));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "icon_pixels: %s\n", e.what());
        return 1;
    }
    return 0;
}
