/*
 * Opens a local file with libavformat's FLV demuxer and keeps the frame size it finds. The sizes
 * start at 0, are taken as a pair from a video stream or else from the metadata, and fall back to
 * 0 together when either is missing.
 */
#include "platform/toolkit/FlvData.h"

#include "platform/files/FileStatus.h"
#include "platform/common/PathFunctions.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <cstdlib>

namespace {

int metadataNumber(AVDictionary* metadata, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, AV_DICT_MATCH_CASE);
    if (!entry || !entry->value) return 0;
    const double value = std::strtod(entry->value, nullptr);
    // "640.5" gives 640; "0.5", "200000" and text without a number give 0, which read takes as no
    // size.
    return value >= 1 && value <= 100000 ? static_cast<int>(value) : 0;
}

}  // namespace

bool CZynFlvData::read(const CString& path) {
    width_ = height_ = 0;
    const CString local = is_protocol(path.GetString(), u"file") ? strip_file_colon(path.GetString()) : path;
    if (local.IsEmpty()) return false;
    const AVInputFormat* flv = av_find_input_format("flv");
    if (!flv) return false;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    // "file:" keeps a name with a colon in it from being taken for another protocol.
    const std::string url = "file:" + zynNativePath(local.GetString());
    const int opened = avformat_open_input(&context, url.c_str(), flv, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (opened < 0 || !context) return false;
    context->probesize = 1 << 20;
    context->max_analyze_duration = 5 * AV_TIME_BASE;
    // The result is not checked: a size already known from the streams or metadata still counts
    // after a failed probe.
    avformat_find_stream_info(context, nullptr);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* codec = context->streams[i]->codecpar;
        if (codec && codec->codec_type == AVMEDIA_TYPE_VIDEO && codec->width > 0 && codec->height > 0) {
            width_ = codec->width;
            height_ = codec->height;
            break;
        }
    }
    if (width_ <= 0 || height_ <= 0) {
        width_ = metadataNumber(context->metadata, "width");
        height_ = metadataNumber(context->metadata, "height");
    }
    // Closing frees the metadata as well, so the look-ups above must come first.
    avformat_close_input(&context);
    if (width_ <= 0 || height_ <= 0) {
        width_ = height_ = 0;
        return false;
    }
    return true;
}
