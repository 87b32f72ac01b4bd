#include "renders/fixtures.hpp"

#include <zip.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "renders/entry.hpp"

namespace vexmoor::renders::testing {

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string info(const std::string& name, uint64_t time, int frames, const std::string& extra) {
  return "{\"name\":\"" + name + "\",\"time\":" + std::to_string(time) +
         ",\"frames\":" + std::to_string(frames) + extra + "}";
}

void write_render(const fs::path& dir, const std::string& info_json, int frame_count) {
  write_file(dir / "info.json", info_json);
  for (int i = 0; i < frame_count; ++i)
    write_file(dir / frame_file_name(static_cast<uint64_t>(i)), "png-" + std::to_string(i));
}

std::string make_zip(const Files& members, bool stored) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  if (!za) throw std::runtime_error("zip open");
  zip_source_keep(out);
  for (const auto& [name, bytes] : members) {
    zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    zip_int64_t index = zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip add");
    if (stored) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(za) != 0) throw std::runtime_error("zip close");
  zip_stat_t st;
  zip_stat_init(&st);
  std::string bytes;
  if (zip_source_stat(out, &st) == 0 && st.size > 0) {
    bytes.resize(st.size);
    zip_source_open(out);
    zip_source_read(out, bytes.data(), st.size);
    zip_source_close(out);
  }
  zip_source_free(out);
  return bytes;
}

namespace {
template <class F>
void each_member(const std::string& bytes, F&& f) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za) throw std::runtime_error("not a zip archive");
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) f(za, static_cast<zip_uint64_t>(i));
  zip_discard(za);
}
}  // namespace

Files read_zip(const std::string& bytes) {
  Files out;
  each_member(bytes, [&](zip_t* za, zip_uint64_t i) {
    zip_stat_t st;
    zip_stat_index(za, i, 0, &st);
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(za, i, 0);
    if (st.size) zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    out.emplace_back(st.name, data);
  });
  return out;
}

std::vector<int> zip_methods(const std::string& bytes) {
  std::vector<int> out;
  each_member(bytes, [&](zip_t* za, zip_uint64_t i) {
    zip_stat_t st;
    zip_stat_index(za, i, 0, &st);
    out.push_back(st.comp_method);
  });
  return out;
}

RecordingServer::RecordingServer(Answerer answer) : answer_(std::move(answer)) {
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    Recorded r{req.method, req.path, req.get_param_value("since"), req.get_header_value("Authorization"),
               req.get_header_value("Content-Type"), req.body};
    Answerer answer;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(r);
      answer = answer_;
    }
    Reply reply = answer ? answer(r) : Reply{404, "", {}};
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers) res.set_header(k, v);
    res.set_content(reply.body, "application/zip");
  };
  server_.Get(".*", handle);
  server_.Post(".*", handle);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("no free port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() does nothing before the loop runs, so a server stopped too early would never end.
  for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

RecordingServer::~RecordingServer() {
  server_.stop();
  thread_.join();
}

void RecordingServer::answer_with(Answerer answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

std::vector<Recorded> RecordingServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace vexmoor::renders::testing
