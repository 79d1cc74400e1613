// The real viewer with each of its seven data files replaced by bad input, in a
// temporary copy of the data layout: it prints what it should, keeps drawing what it
// could load, and answers Escape with status 0, without crashing or hanging.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "data_files.h"
#include "images.h"
#include "reference_obj_reader.h"
#include "scene.h"
#include "scene_probes.h"
#include "temp_files.h"
#include "x_window.h"

namespace {

struct BadInput {
    const char* name;
    bool for_models, for_shaders;
    // The bad file made from the good one; false to leave no file at all.
    std::function<bool(const std::string& path, const std::string& good)> make;
};

std::string random_bytes(size_t n)
{
    std::string s(n, '\0');
    uint32_t x = 2463534242u;
    for (char& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}

// The good text with its first face line replaced.
std::string with_face(const std::string& good, const std::string& face)
{
    const size_t at = good.find("\nf ");
    return good.substr(0, at + 1) + face + "\n" + good.substr(good.find('\n', at + 1) + 1);
}

const BadInput kBadInputs[] = {
    {"missing", true, true, [](const std::string&, const std::string&) { return false; }},
    {"empty", true, true, [](const std::string& p, const std::string&) { return write_file(p, ""); }},
    {"directory", true, true, [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0755) == 0; }},
    {"random_binary", true, true,
     [](const std::string& p, const std::string&) { return write_file(p, random_bytes(4096)); }},
    {"nul_inside", true, true,
     [](const std::string& p, const std::string& g) {
         return write_file(p, g.substr(0, g.size() / 2) + '\0' + g.substr(g.size() / 2));
     }},
    {"truncated_face", true, false,
     [](const std::string& p, const std::string& g) { return write_file(p, g.substr(0, g.rfind("\nf ") + 9)); }},
    {"index_zero", true, false,
     [](const std::string& p, const std::string& g) { return write_file(p, with_face(g, "f 0/1/1 1/1/1 1/1/1")); }},
    {"index_negative", true, false,
     [](const std::string& p, const std::string& g) { return write_file(p, with_face(g, "f 1/1/1 -1/1/1 1/1/1")); }},
    {"index_past_end", true, false,
     [](const std::string& p, const std::string& g) { return write_file(p, with_face(g, "f 1/1/1 1/1/1 1/1/99999")); }},
    {"line_of_1_MB", true, true,
     [](const std::string& p, const std::string& g) {
         const size_t body = g.find('\n') + 1;  // after the first line (#version for shaders)
         return write_file(p, g.substr(0, body) + "// " + std::string(1 << 20, 'x') + "\n" + g.substr(body));
     }},
    {"keyword_of_200", true, false,
     [](const std::string& p, const std::string& g) { return write_file(p, std::string(200, 'k') + " 1 2 3\n" + g); }},
    {"nan_inf_1e39", true, false,
     [](const std::string& p, const std::string& g) {
         const size_t v = g.find("\nv ") + 1;
         return write_file(p, g.substr(0, v) + "v nan inf 1e39\n" + g.substr(g.find('\n', v) + 1));
     }},
    {"crlf", true, true,
     [](const std::string& p, const std::string& g) {
         std::string out;
         for (char c : g)
             out += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return write_file(p, out);
     }},
    {"utf8_bom", true, true,
     [](const std::string& p, const std::string& g) { return write_file(p, "\xEF\xBB\xBF" + g); }},
    {"not_glsl", false, true,
     [](const std::string& p, const std::string&) { return write_file(p, "Dear compiler, please light my scene.\n"); }},
};

// What the viewer must print on standard output for its models: each read the way
// the scan functions read it.
std::string expected_models_output(const std::string& root)
{
    std::string expected;
    for (const std::string& model : model_file_names()) {
        const std::string rel = "../models/" + model;
        std::vector<glm::vec4> p;
        std::vector<glm::vec2> t;
        std::vector<glm::vec3> n;
        testing::internal::CaptureStdout();
        const std::string here = std::string(root) + "/build";
        char old[4096];
        if (!getcwd(old, sizeof old) || chdir(here.c_str()) != 0)
            std::abort();
        scanOBJ(rel.c_str(), p, t, n);
        if (chdir(old) != 0)
            std::abort();
        std::fflush(stdout);
        expected += testing::internal::GetCapturedStdout();
    }
    return expected;
}

std::string table_row(const std::string& file, const std::string& input, const std::string& printed, int status)
{
    std::string shown = printed.substr(0, 110);
    for (char& c : shown)
        if (c == '\n' || c == '|')
            c = ' ';
    return "| " + file + " | " + input + " | " + shown + (printed.size() > 110 ? "…" : "") + " | " +
           std::to_string(status) + " |";
}

// The lines the viewer printed while it read one model.
std::string lines_for(const std::string& loading, const std::string& model)
{
    const size_t from = loading.find("Loading OBJ file ../models/" + model);
    if (from == std::string::npos)
        return "";
    const size_t text = loading.find('\n', from) + 1;
    return loading.substr(text, loading.find("Loading OBJ file", text) - text);
}

// The failures reported so far in the running test, so that each case saves its own
// picture only when it failed itself.
int failure_count()
{
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failures += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failures;
}

class BadInputTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BadInputTest, ViewerReportsAndCarriesOn)
{
    // The reference reading waits for a character when a model cannot be opened.
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    const std::string file = GetParam();
    const bool is_shader = file.rfind("lighting.", 0) == 0;
    std::vector<std::string> rows;
    for (const BadInput& bad : kBadInputs) {
        if (is_shader ? !bad.for_shaders : !bad.for_models)
            continue;
        SCOPED_TRACE(file + " " + bad.name);
        const int failures_before = failure_count();
        const TempDir layout = copy_data_files("build");
        const std::string& root = layout.path();
        const std::string path = root + (is_shader ? "/" : "/models/") + file;
        const std::string good = read_file(path);
        std::remove(path.c_str());
        bad.make(path, good);

        const Started s = start({VIEWER}, root + "/build");
        const std::string window = find_window(s.pid);
        EXPECT_FALSE(window.empty()) << "no window";
        Image image;
        if (!window.empty()) {
            image = drawn_scene(window);
            press_keys(window, "Escape");
        }
        const int status = wait_for_exit(s.pid, 60);
        EXPECT_EQ(status, 0) << "crashed, hung or failed";

        const std::string out = read_file(s.out_path);
        const std::string err = read_file(s.err_path);
        const std::string head = "OpenGL window successfully created\n";
        const std::string loading = out.substr(std::min(out.size(), out.find(head) + head.size()));
        if (is_shader) {
            EXPECT_EQ(loading, expected_models_output(root));
            const bool unreadable = std::string(bad.name) == "missing" || std::string(bad.name) == "directory";
            const bool compiles = std::string(bad.name) == "crlf" || std::string(bad.name) == "line_of_1_MB";
            if (unreadable || compiles)
                EXPECT_EQ(err, "");
            else  // a text cut short at a NUL byte may compile and then fail to link
                EXPECT_TRUE(err.rfind("Shader compilation failed:(../" + file + ") ", 0) == 0 ||
                            err.rfind("Shader linking failed: ", 0) == 0)
                    << err;
        } else {
            EXPECT_EQ(loading, expected_models_output(root));
            EXPECT_EQ(err, "");
        }
        // Every frame is cleared to the grey background, and what did load is drawn.
        EXPECT_TRUE(background(pixel(image, 5, 5)));
        if (!is_shader && !image.rgb.empty()) {
            // The slab is the cube model; without it the cylinder's rounded front is still there.
            const vec3 wood = file == "unitcube.obj" ? vec3(0.0f, 0.0f, 7.0f) : vec3(-3.0f, 0.0f, 2.0f);
            const Spot at = on_screen(wood);
            EXPECT_FALSE(background(pixel(image, at.x, at.y))) << "the wooden base is not drawn";
        }
        if (failure_count() > failures_before && !image.rgb.empty())
            ADD_FAILURE() << "picture saved as " << save_failure(image, "bad_input_" + file + "_" + bad.name);
        rows.push_back(table_row(file, bad.name, is_shader ? err : lines_for(loading, file), status));
    }
    std::cout << "| file | input | printed | status |\n|---|---|---|---|\n";
    for (const std::string& row : rows)
        std::cout << row << "\n";
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, ::testing::ValuesIn(data_file_names()), [](const auto& param_info) {
    const std::string name = param_info.param;
    const size_t dot = name.find('.');
    return name.substr(0, dot) == "lighting" ? name.substr(dot + 1) : name.substr(0, dot);
});

}  // namespace
