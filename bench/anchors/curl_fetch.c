/* The plain libcurl download the launcher's is measured against: one transfer into a
 * file with a 512 KiB receive buffer and one write(2) per piece, nothing else.
 *   curl_fetch URL FILE [OFFSET]
 * With OFFSET the file is kept up to there and the rest is asked for with a range. */
#include <curl/curl.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static size_t put(char *data, size_t size, size_t count, void *out) {
  size_t left = size * count;
  const char *at = data;
  while (left > 0) {
    ssize_t n = write(*(int *)out, at, left);
    if (n <= 0) return 0;
    at += n;
    left -= (size_t)n;
  }
  return size * count;
}

int main(int argc, char **argv) {
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: curl_fetch URL FILE [OFFSET]\n");
    return 2;
  }
  long long offset = argc == 4 ? atoll(argv[3]) : 0;
  int fd = open(argv[2], O_WRONLY | O_CREAT | O_CLOEXEC | (offset > 0 ? 0 : O_TRUNC), 0644);
  if (fd < 0 || (offset > 0 && (ftruncate(fd, offset) != 0 || lseek(fd, offset, SEEK_SET) < 0))) {
    perror(argv[2]);
    return 1;
  }
  CURL *curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, argv[1]);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L * 1024);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, put);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fd);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  if (offset > 0) curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, (curl_off_t)offset);
  CURLcode done = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (done != CURLE_OK) {
    fprintf(stderr, "%s\n", curl_easy_strerror(done));
    return 1;
  }
  return close(fd) == 0 ? 0 : 1;
}
