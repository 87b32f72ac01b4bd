#!/usr/bin/env python3
"""Writes the seed corpora in corpus/<harness>/: small inputs taken from the unit tests'
own fixtures, each named for what it shows. Run again after changing one; the files are
committed, so `make fuzz` and the replay tests need no Python."""
import base64
import io
import os
import shutil
import stat
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

# The harnesses' committed key pair (minisign_support.hpp) signed this package.
SIGNED_PACKAGE = b'#!/bin/sh\necho "Vexmoor launcher 2.1.0"\n'
SIGNATURE_FILE = (
    b"untrusted comment: signature from minisign secret key\n"
    b"RURJU5JW910jrwSCmQKLBgD+V44v8swOVmEI/NYsjb5mIXPElNfpyLtAx90VO99NORuMulm3hdErFYLN8qJUSO8iHMyVaORmlQo=\n"
    b"trusted comment: timestamp:1700000000 file:vexmoor-launcher-2.1.0\n"
    b"5sEdduS4hba1Ls6P5EDrOSyklUP7wkdqmr94JvT7RTdjK37+7jWgk0cx+VTpullrDwZUD83YeNmom+Sf8fEwBw==\n"
)
LEGACY_SIGNATURE_FILE = (
    b"untrusted comment: signature from minisign secret key\n"
    b"RWRJU5JW910jrzIOa25xRjt2Myof14QcBhwgfwlw90laTEdIgUWqlyGH0YnBSfLkYkakbOJ6dbNor7g49tdQHe24HwCwVtzTTQA=\n"
    b"trusted comment: timestamp:1700000000 file:vexmoor-launcher-2.1.0\n"
    b"8Lnh6LdC1DOdS49MXlo5gxExgRD2TFq7MTwjoZeG+7PlPms9Gaj4gWS0YvuqZ2rm6cIi56WaRjq9NJOcuYhjDQ==\n"
)
PUBLIC_KEY_FILE = (
    b"untrusted comment: minisign public key AF235DF756925349\n"
    b"RWRJU5JW910jr9w8FmorM/S0MXVCGHm5CYjsjkH5zgWY85wcng2U/R70\n"
)
RAW, BASE64 = b"\x00", b"\x01"  # the minisign harnesses' mode byte


def zip_bytes(members, compression=zipfile.ZIP_DEFLATED):
    """members: (name, bytes) or (name, bytes, unix mode)."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression) as z:
        for m in members:
            name, data = m[0], m[1]
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = compression
            if len(m) > 2:
                info.external_attr = m[2] << 16
                info.create_system = 3
            z.writestr(info, data)
    return out.getvalue()


PNG = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                    "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082")
INFO = b'{"name":"Frostbrand dagger","time":1700000000000,"frames":2,"delays":[80,120]}'

SEEDS = {
    "properties": {
        "later-line-wins": b"a=1\na=2\n",
        "continuation": b"key=one \\\n     two\n",
        "two-backslashes": b"a=x\\\\\nb=y\n",
        "comments": b"# c\n  ! d\n\t#e\nk=v\n",
        "separators": b"a = 1\nb=  2\nc 3\nd:4\ne\t:5\nf   =  6\n",
        "escapes": b"a\\=b\\:c\\ d=v\nk=\\t\\n\\r\\f\\b\\\\\\=\n",
        "unicode-escapes": b"k=\\u0041\nl=x\\uZZ12y\nm=\\u+041\nn=a\\uD800b\no=\\uD83D\\uDE00\np=\\u41",
        "unicode-space": "\u00a0\u3000k=v\r\n".encode(),
        "session-file": b"#Vexmoor launcher session - delete this file to sign out.\n"
                        b"discord.avatar=\ndiscord.username=Tamsin\\ Vale\nprofile=Thistlewick\nsession=9dV2c_Qx\n",
        "pairs": b"a key\x00 v w\x00#x\x00a:b=c!\x00\xf0\x9f\x98\x80\x00\\u",
    },
    "settings": {
        "defaults": b'{\n  "graphics": "hd",\n  "memoryMb": 2048,\n  "channel": "stable",\n  "closeOnPlay": false,\n'
                    b'  "look": "standard",\n  "memoryRaised": true\n}',
        "old-memory": b'{"memoryMb":768}',
        "out-of-range": b'{"memoryMb":100000,"graphics":"Classic","channel":"nightly","look":"634"}',
        "repeated-member": b'{"memoryMb":1024,"memoryMb":2048}',
        "wrong-type": b'{"memoryMb":"2048"}',
        "fraction": b'{"memoryMb":2048.0}',
        "null": b"null",
        "truncated": b'{"graphics":"classic",',
    },
    "session": {
        "signed-in": b"#Vexmoor launcher session - delete this file to sign out.\n"
                     b"discord.avatar=https\\://cdn.example/a.png\ndiscord.username=A\\=b\\:c\\#d\nsession=tok\n"
                     b"\x00new-token\x00Tamsin Vale\x00",
        "other-keys": b"profile=Wrenna\nextra.key=kept\n\x00t\x00\xc3\xa9\xf0\x9f\x98\x80 = :#!\x00https://x/y.png",
        "not-utf8": b"session=\xff\xfe\n\x00a\x00b\x00c",
    },
    "manifest": {
        "stable": b"version=1.8.3\nurl=http://127.0.0.1:8080/feed/orvel-client.jar\n"
                  b"sha256=4E07408562BEDB8B60CE05C1DECFE3AD16B72230967DE01F640B7E4729B49FCE\nchangelog=Faster loading\n",
        "runtime": b"version = 2.0 \nurl=http://x/c.jar\nruntime.version=21.0.5+11\n"
                   b"runtime.linux-x86_64.url=http://x/jre.zip\nruntime.linux-x86_64.sha256=ABCdef\n"
                   b"runtime.windows-x86_64.url=http://x/jre-win.zip\n",
        "empty-runtime-url": b"version=1\nurl=u\nruntime.version=21\nruntime.linux-x86_64.url=\n",
        "missing-url": b"version=1.8.3\n",
        "unicode-spaces": "version=\u00a01.9.0-beta.2\u3000\nurl=\u2003http://x/b.jar\n".encode(),
    },
    "charset": {
        "json": b"application/json\n{\"ok\":true}",
        "latin1": b"text/html; charset=ISO-8859-1\ncaf\xe9",
        "windows-1252": b"text/plain;charset=\"Windows-1252\"\n\x805 a\x81b",
        "shift-jis-cut": b"text/plain; format=flowed; Charset = Shift_JIS \na\x82",
        "utf-16le": b"text/plain; charset=utf-16le\nh\x00i\x00\x00\xd8",
        "iso-2022-jp": b"text/plain; charset=iso-2022-jp\n\x1b$B$3$s\x1b(Bx",
        "unknown": b"text/plain; charset=x-no-such-charset\nok\xff",
        "utf-8-bad": b"text/plain; charset=utf-8\n\xc3",
        # Found by the fuzzer: a name iconv takes as UTF-8 let invalid bytes through.
        "utf-8-alias": b"t; charset=u\xe1tf8\nl\xf4\xb4\x9e\x9e",
    },
    "bridge_request": {
        "empty-header-value": b"POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: \r\n\r\n",
        "token-request": b"POST /session-token HTTP/1.1\r\nHost: 127.0.0.1:41234\r\n"
                         b"X-Vexmoor-Bridge:  4f3c2a19b8e7d6c5b4a3928170f6e5d4c3b2a1908f7e6d5c \r\nContent-Length: 0\r\n\r\n",
        "wrong-secret": b"POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: 4f3c2a19b8e7d6c5b4a3928170f6e5d4c3b2a1908f7e6d5d\r\n\r\n",
        "two-headers": b"POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: nope\r\n"
                       b"x-vexmoor-bridge: 4f3c2a19b8e7d6c5b4a3928170f6e5d4c3b2a1908f7e6d5c\r\n\r\n",
        "get": b"GET /session-token HTTP/1.1\r\nx-vexmoor-bridge: 4f3c2a19b8e7d6c5b4a3928170f6e5d4c3b2a1908f7e6d5c\r\n\r\n",
        "query": b"POST /session-token?x=1 HTTP/1.1\r\n\r\n",
        "header-without-colon": b"POST /session-token HTTP/1.1\r\nbroken\r\n"
                                b"x-vexmoor-bridge: 4f3c2a19b8e7d6c5b4a3928170f6e5d4c3b2a1908f7e6d5c\r\n\r\n",
        "no-blank-line": b"POST /session-token HTTP/1.1\r\nx-vexmoor-bridge: 4f3c",
        "no-path": b"POST\r\n\r\n",
    },
    "discord_redirect": {
        "signed-in": b"http://127.0.0.1:47813/callback\x00"
                     b"GET /callback?code=abc123&state=Zq3vK8x_Ld0-Rw2NpT5yGh7JcB9mUeFa HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                     b"\x00code=a+b%20c&state=x&code=last",
        "denied": b"http://localhost/\x00GET /?error=access_denied&state=Zq3vK8x_Ld0-Rw2NpT5yGh7JcB9mUeFa HTTP/1.1\r\n\r\n\x00error=access_denied",
        "state-mismatch": b"http://127.0.0.1:8080/cb?x#y\x00GET /cb?code=abc&state=Zq3vK8x_Ld0-Rw2NpT5yGh7JcB9mUeFb HTTP/1.1\r\n\r\n\x00%zz=%C3%A9&&=",
        "favicon": b"http://127.0.0.2:1/callback\x00GET /favicon.ico HTTP/1.1\r\n\r\n\x00%FF%FE=%E2%82",
        "not-loopback": b"http://example.com:47813/callback\x00\x00",
        "unicode-space": "http://127.0.0.1:47813/callback\x00GET\u3000/callback?code=x\u00a0HTTP/1.1\x00k".encode(),
    },
    "render_info": {
        "render": INFO,
        "base": b'{"name":"<col=ff981f>Dragon</col> whip","time":5,"frames":1,"base":true}',
        "custom": b'{"name":"Dragon platebody (g)","time":0,"frames":12,"custom":true,"delays":[2,-1,3.5,"x",4]}',
        "tags": "{\"name\":\"<img=3>\u00a0Rune <b>scimitar</b> \",\"time\":1,\"frames\":123}".encode(),
        "no-frames": b'{"name":"x","time":1,"frames":0}',
        "not-object": b'[1,2,3]',
    },
    "render_archive": {
        "render": zip_bytes([("info.json", INFO), ("00.png", PNG), ("01.png", PNG)]),
        "stored": zip_bytes([("info.json", INFO), ("00.png", PNG)], zipfile.ZIP_STORED),
        "paths-skipped": zip_bytes([("../00.png", PNG), ("sub/01.png", PNG), ("/02.png", PNG),
                                    ("thumb.png", PNG), ("1234.png", PNG), ("info.json", INFO)]),
        "link-member": zip_bytes([("00.png", b"../item/00.png", stat.S_IFLNK | 0o777), ("info.json", INFO)]),
        "empty-archive": zip_bytes([]),
    },
    "runtime_unpack": {
        "one-folder": zip_bytes([("jdk-21.0.5+11-jre/", b""), ("jdk-21.0.5+11-jre/bin/java", b"#!/bin/sh\n", 0o100755),
                                 ("jdk-21.0.5+11-jre/lib/modules", b"modules")]),
        "bin-at-top": zip_bytes([("bin/java", b"#!/bin/sh\n", 0o100755), ("release", b"JAVA_VERSION=\"21\"\n")]),
        "macos-bundle": zip_bytes([("jdk/Contents/Home/bin/java", b"#!/bin/sh\n", 0o100755)]),
        "climbing": zip_bytes([("../evil", b"x"), ("a/../../evil", b"x"), ("/abs", b"x"), ("C:/drive", b"x"),
                               ("bin/java", b"#!/bin/sh\n", 0o104755)]),
        "link-then-write": zip_bytes([("jre/escape", b"../../..", stat.S_IFLNK | 0o777),
                                      ("jre/escape/evil", b"x"), ("jre/bin/java", b"j", 0o100755)]),
        "no-java": zip_bytes([("readme.txt", b"no runtime here")]),
        "not-a-zip": b"PK\x03\x04 this is not really an archive",
    },
    "minisign_key": {
        "trusted-file": RAW + PUBLIC_KEY_FILE,
        "trusted-base64": BASE64 + base64.b64encode(PUBLIC_KEY_FILE),
        "crlf": RAW + PUBLIC_KEY_FILE.replace(b"\n", b"\r\n"),
        "wrapped-base64": BASE64 + b"\n".join(base64.b64encode(PUBLIC_KEY_FILE)[i:i + 76]
                                              for i in range(0, len(base64.b64encode(PUBLIC_KEY_FILE)), 76)),
        "short-key": RAW + b"untrusted comment: x\nRWRJU5JW910jr9w8FmorM/S0MXVCGHm5\n",
    },
    "minisign_signature": {
        "good": RAW + SIGNATURE_FILE + b"\x00" + SIGNED_PACKAGE,
        "good-base64": BASE64 + base64.b64encode(SIGNATURE_FILE) + b"\x00" + SIGNED_PACKAGE,
        "tampered-package": RAW + SIGNATURE_FILE + b"\x00" + SIGNED_PACKAGE.replace(b"2.1.0", b"6.6.6"),
        "other-comment": RAW + SIGNATURE_FILE.replace(b"file:vexmoor", b"file:evil") + b"\x00" + SIGNED_PACKAGE,
        "legacy": RAW + LEGACY_SIGNATURE_FILE + b"\x00" + SIGNED_PACKAGE,
        "crlf": RAW + SIGNATURE_FILE.replace(b"\n", b"\r\n") + b"\x00" + SIGNED_PACKAGE,
    },
    "feed": {
        "platforms": b"http://127.0.0.1:8080/downloads/launcher/latest.json\x00"
                     b'{"version":"2.1.0","notes":"Faster start","pub_date":"2024-05-01T12:00:00Z",'
                     b'"platforms":{"linux-x86_64":{"url":"http://127.0.0.1:8080/downloads/launcher/vexmoor-launcher-2.1.0",'
                     b'"signature":"' + base64.b64encode(SIGNATURE_FILE) + b'"}}}',
        "top-level": b"https://vexmoor.net/x\x00{\"version\":\"2.0.35-beta.2+build.7\",\"url\":\"u\",\"signature\":\"s\"}",
        "same-version": b"not a url\x00{\"version\":\"2.0.34\",\"url\":\"u\",\"signature\":\"s\"}",
        "other-platform": b"http://[::1]:1/\x00{\"version\":\"3.0.0\",\"platforms\":{\"windows-x86_64\":{\"url\":\"u\",\"signature\":\"s\"}}}",
        "bad-version": b"\x00{\"version\":\"v2.1\",\"url\":\"u\",\"signature\":\"s\"}",
        "pre-release": b"\x00{\"version\":\"2.0.34-rc.1\",\"url\":\"u\",\"signature\":\"s\"}",
    },
}


def main():
    if os.path.isdir(CORPUS):
        shutil.rmtree(CORPUS)
    for harness, seeds in SEEDS.items():
        folder = os.path.join(CORPUS, harness)
        os.makedirs(folder)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
