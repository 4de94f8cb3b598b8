#!/usr/bin/python3
"""Image-card fixtures for the codec tests, written with PIL, and an
independent reading of what the codec writes.

  card_png_tool.py fixtures <dir>   writes <case>.png (and <case>.root.json, the
                                    card document as compact JSON, where the
                                    case carries one) for every case below
  card_png_tool.py cover <path>     writes a cover with text, iTXt, zTXt and
                                    card chunks of its own, and bytes after IEND
  card_png_tool.py inspect <path>   prints, as JSON, the file's chunks (type,
                                    keyword, CRC check, data digest) and what
                                    PIL reads of it (size, text)
"""
import base64
import hashlib
import io
import json
import os
import struct
import sys
import zlib

from PIL import Image, PngImagePlugin


def compact(obj):
    return json.dumps(obj, ensure_ascii=False, separators=(",", ":"))


def b64(obj):
    return base64.b64encode(compact(obj).encode("utf-8")).decode("ascii")


def chunk(ctype, data):
    return struct.pack(">I", len(data)) + ctype + data + struct.pack(">I", zlib.crc32(ctype + data) & 0xFFFFFFFF)


def text_chunk(keyword, text):
    return chunk(b"tEXt", keyword.encode("latin-1") + b"\0" + text.encode("latin-1"))


def base_png(info=None, size=(4, 6)):
    out = io.BytesIO()
    Image.new("RGB", size, (30, 34, 53)).save(out, "PNG", pnginfo=info)
    return out.getvalue()


def with_texts(*texts, itxt=(), ztxt=()):
    """A PNG whose text chunks PIL writes: texts are (keyword, text) tEXt
    chunks, itxt (keyword, text, compressed) iTXt chunks, ztxt zTXt chunks."""
    info = PngImagePlugin.PngInfo()
    for key, value in texts:
        info.add_text(key, value)
    for key, value, compressed in itxt:
        info.add_itxt(key, value, lang="zh", tkey="角色", zip=compressed)
    for key, value in ztxt:
        info.add_text(key, value, zip=True)
    return base_png(info)


def split_before_iend(png):
    at = png.rindex(b"IEND") - 4
    return png[:at], png[at:]


def v2(**data):
    return {"spec": "chara_card_v2", "spec_version": "2.0", "data": data}


# Cards whose contents the cases look at.
CARD = v2(
    name="林夕",
    description="守夜的档案员\n第二行",
    personality="冷静",
    scenario="",
    first_mes="你好",
    mes_example="",
    creator_notes="",
    system_prompt="",
    post_history_instructions="",
    tags=["档案员"],
    creator="someone",
    character_version="2",
    extensions={"orvane_combined_prompt": "  合并的人设  ", "depth": 12345678901234567890},
)
OTHER = v2(name="另一张", tags=["其它"], extensions={"orvane_combined_prompt": "另一张的人设"})


def sized_card(total):
    """A version 2 card whose compact UTF-8 JSON is exactly total bytes, most
    of it Chinese text (three bytes, one UTF-16 unit and six escaped bytes a
    character)."""
    card = v2(name="大卡", tags=["大"], creator="c", character_version="1", first_mes="开场", pad="")
    base = len(compact(card).encode("utf-8"))
    chars, rest = divmod(total - base, 3)
    card["data"]["pad"] = "设" * chars + "x" * rest
    assert len(compact(card).encode("utf-8")) == total
    return card


def cases():
    ok_chara = text_chunk("chara", b64(CARD))
    head, tail = split_before_iend(base_png())
    c = {}
    c["text_v2"] = (with_texts(("chara", b64(CARD))), CARD)
    c["itxt_uncompressed"] = (with_texts(itxt=[("chara", " " + b64(CARD) + "\n", False)]), CARD)
    c["itxt_compressed"] = (with_texts(itxt=[("chara", b64(CARD), True)]), None)
    c["ztxt"] = (with_texts(ztxt=[("chara", b64(CARD))]), None)
    c["keyword_capitalised"] = (with_texts(("Comment", "x"), ("CHARA", b64(CARD))), CARD)
    c["ccv3_capitalised_before_chara"] = (with_texts(("CcV3", b64(OTHER)), ("chara", b64(CARD))), OTHER)
    c["two_chara_later_wins"] = (with_texts(("chara", b64(OTHER)), ("chara", b64(CARD))), CARD)
    c["blank_chara_keeps_earlier"] = (with_texts(("chara", b64(CARD)), ("chara", " \t ")), CARD)
    c["card_after_iend"] = (base_png() + ok_chara, None)
    # A chunk that claims more bytes than the file holds ends the walk. With a
    # 32-bit end offset the first two would wrap back onto the card chunk.
    c["length_ffffffff"] = (head + struct.pack(">I", 0xFFFFFFFF) + b"zzZz" + b"\0\0\0" + ok_chara + tail, None)
    c["length_fffffffc"] = (head + struct.pack(">I", 0xFFFFFFFC) + b"zzZz" + ok_chara + tail, None)
    # From the bogus chunk on the file holds 8 + rest bytes; its end lies one
    # byte beyond the file.
    rest = len(ok_chara) + len(tail)
    c["length_one_past_end"] = (head + struct.pack(">I", rest - 3) + b"zzZz" + ok_chara + tail, None)
    c["bad_ccv3_beside_good_chara"] = (with_texts(("chara", b64(CARD)), ("ccv3", "bm90IGpzb24")), None)
    c["ccv3_not_base64_beside_chara"] = (with_texts(("ccv3", "%%%%"), ("chara", b64(CARD))), None)
    standard = b64({"name": "??>>~~"})
    url_safe = standard.replace("+", "-").replace("/", "_")
    assert url_safe != standard
    c["url_safe_alphabet"] = (with_texts(("chara", url_safe)), None)
    padded = b64(v2(name="短"))
    assert padded.endswith("=")
    wrapped = "\n".join(padded.rstrip("=")[i:i + 7] for i in range(0, len(padded), 7))
    c["unpadded_and_wrapped"] = (with_texts(("chara", " " + wrapped + " \r\n")), v2(name="短"))
    c["padding_inside"] = (with_texts(("chara", b64({"a": 1}) + b64({"b": 2}))), None)
    bad_utf8 = base64.b64encode(b'{"name":"\xff\xfe"}').decode("ascii")
    c["malformed_utf8"] = (with_texts(("chara", bad_utf8)), None)
    c["array_root"] = (with_texts(("chara", b64([{"name": "x"}]))), None)
    flat = {"name": "扁平", "description": "旧式卡", "personality": "直率", "tags": ["一代"]}
    c["v1_flat"] = (with_texts(("chara", b64(flat))), flat)
    null_fields = {"name": "根上的名字", "tags": ["根标签"], "data": {"name": None, "tags": None, "description": "数据里的"}}
    c["null_field_falls_back_to_root"] = (with_texts(("chara", b64(null_fields))), null_fields)
    composed = v2(name="组合", system_prompt=" 你是守夜人。 ", description="夜里巡逻。", personality="",
                  scenario=None, creator_notes="")
    c["composed_two_sections"] = (with_texts(("chara", b64(composed))), composed)
    six = v2(name="六段", system_prompt="S", description="D", personality="P", scenario="C", mes_example="M",
             post_history_instructions="H", first_mes="不进人设", creator_notes="第一行\n第二行")
    c["composed_six_sections"] = (with_texts(("chara", b64(six))), six)
    headed = v2(name="带标题", system_prompt="## 角色背景\n已经写好", description="不再拼接")
    c["headed_system_prompt"] = (with_texts(("chara", b64(headed))), headed)
    combined = v2(name="合并", system_prompt="## 系统指令\n旧", extensions={"orvane_combined_prompt": " 只用这段 "})
    c["combined_prompt_wins"] = (with_texts(("chara", b64(combined))), combined)
    root_ext = {"name": "根扩展", "system_prompt": "S", "extensions": {"orvane_combined_prompt": "不看根"}, "data": {}}
    c["combined_prompt_only_in_fields"] = (with_texts(("chara", b64(root_ext))), root_ext)
    tags = v2(name="标签", tags=[7, "   ", "abcdefghijklmnopqrstuvw xyz1234"])
    c["tags_first_usable_text"] = (with_texts(("chara", b64(tags))), tags)
    long_name = v2(name="名" * 39 + "😀" + "尾")
    c["name_cut_keeps_pair_whole"] = (with_texts(("chara", b64(long_name))), long_name)
    for name, prompt in (("prompt_32000", "x" * 32000), ("prompt_32001", "x" * 32001),
                         ("prompt_32001_split_pair", "x" * 31999 + "😀")):
        card = v2(name=name, extensions={"orvane_combined_prompt": prompt})
        c[name] = (with_texts(("chara", b64(card))), card)
    for total in (245760, 245761):
        card = sized_card(total)
        c["metadata_%d" % total] = (with_texts(("chara", b64(card))), card)
    huge = v2(name="大卡", tags=["大"], first_mes="设" * 82000)
    c["metadata_reduced_too_large"] = (with_texts(("chara", b64(huge))), huge)
    return c


def write_fixtures(folder):
    for name, (png, root) in cases().items():
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png)
        if root is not None:
            with open(os.path.join(folder, name + ".root.json"), "wb") as f:
                f.write(compact(root).encode("utf-8"))


def write_cover(path):
    info = PngImagePlugin.PngInfo()
    info.add_text("Comment", "封面 comment".encode("utf-8").decode("latin-1"))
    info.add_text("chara", b64(OTHER))
    info.add_itxt("ccv3", b64(OTHER), lang="", tkey="")
    info.add_itxt("Title", "封面", lang="zh", tkey="标题")
    info.add_text("Software", "tests", zip=True)
    info.add(b"orVn", b"a private chunk")
    out = io.BytesIO()
    Image.new("RGB", (64, 96), (200, 120, 40)).save(out, "PNG", pnginfo=info, dpi=(72, 72))
    head, tail = split_before_iend(out.getvalue())
    after_data = text_chunk("Author", "after the data") + text_chunk("CHARA", b64(OTHER))
    with open(path, "wb") as f:
        f.write(head + after_data + tail + b"bytes after IEND")


def inspect(path):
    data = open(path, "rb").read()
    chunks = []
    at = 8
    while at + 12 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        ctype = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        entry = {
            "type": ctype.decode("latin-1"),
            "crcOk": crc == zlib.crc32(ctype + body) & 0xFFFFFFFF,
            "sha": hashlib.sha1(data[at:at + 12 + length]).hexdigest(),
        }
        if ctype in (b"tEXt", b"iTXt", b"zTXt"):
            entry["keyword"] = body.split(b"\0", 1)[0].decode("latin-1")
        chunks.append(entry)
        at += 12 + length
        if ctype == b"IEND":
            break
    image = Image.open(path)
    image.verify()
    image = Image.open(path)
    image.load()
    print(json.dumps({"chunks": chunks, "trailing": len(data) - at, "size": list(image.size),
                      "text": dict(image.text)}, ensure_ascii=False))


if __name__ == "__main__":
    command, target = sys.argv[1], sys.argv[2]
    {"fixtures": write_fixtures, "cover": write_cover, "inspect": inspect}[command](target)
