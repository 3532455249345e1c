#include "platform/common/CharsetDetector.h"

#include "platform/common/AlphabetText.h"
#include "platform/common/ByteWords.h"
#include "platform/common/CharsetCodec.h"
#include "platform/common/CodeConv.h"
#include "platform/common/HanSets.h"
#include "platform/common/IcuI18n.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int kShiftJis = 1, kIso2022Jp = 2, kEucJp = 3, kUtf8 = 4, kGb18030 = 5, kEmpty = 6,
              kNone = 7, kUtf16Le = 8, kUtf16Be = 9;

// The most frequent kanji of Japanese and hanzi of Chinese text, each list ending with the
// characters of the words of web pages and of business (the Chinese list: some twelve hundred
// hanzi that make up most of any modern text). A text decoded in the right charset hits its
// list often; decoded in a wrong one it gives scattered characters.
constexpr char16_t kJapaneseCommon[] =
    u"日一国会人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合市業"
    u"内相方四定今回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外最言氏現理"
    u"調体化田当八六約主題下首意法不来作性的要用制治度務強気小七成期公持野協取都和統以機平総"
    u"加山思家話世受区領多県続進正安設保改数記院女初北午指権心界支第産結百派点教報済書府活原"
    u"先共得解名交資予川向際査勝面委告軍文反元重近千考判認画海参売利組知案道信策集在件団別物"
    u"側任引使求所次水半品昨論計死官増係感特情投示変打男基私各始島直両朝革価式確村提運終挙果"
    u"西勢減台広容必応演電歳住争談能無再位置企真流格有口過局少放税検町常校料裁状工建語営空職"
    u"証土与急止送援供可役構木割聞身費付施切由説転食比難防補車優夫研収断井何南石足違消境神番"
    u"規術護展態導備宅害配算視条幹独警宮究育席訪楽起万着乗店述残想線率病州声質念待試族象域助"
    u"労例然早張映限親額監環験追審商葉義伝働形景落担好退準賞辺造英株頭技低毎医復仕去味負写評"
    u"課末守若極種美命含福量望松非撃核観察整段型白深字答夜製票況音申様財港識注呼達良帰針専推"
    u"読書込記載登録詳細覧索頁画像検索更新情報掲示板紹介案内問合場所料金予約"
    u"積依頼承請託預届払返迎贈販購貸借賃契券融損益値給債険健康診療薬歯科眼皮膚婦看祉宿泊旅館温"
    u"泉光遊園植博劇歌舞踊奏器絵彫刻茶華陶芸織染布服装靴鞄帽飾宝輪鏡粧香髪爪磨洗濯掃除献菓飯麺"
    u"酒飲乳卵肉魚貝菜汁油塩砂糖噌醤酢粉麦豆芋栗柿桃梨瓜葡萄蜜柑林檎杉梅桜菊蘭竹笹草花根枝苗畑"
    u"庭池沼湖浜岸岳峰谷坂丘森雲雨雪風嵐雷霧晴曇暑寒暖涼冷熱乾湿季節春夏秋冬昼夕晩曜週旬暦祝祭"
    u"休暇到便郵荷箱袋包梱封筒印鑑署捺押欄項号順序列階層級等類個倍較均範囲帯周隣遠距離路街郡駅"
    u"橋停留鉄軌汽船舶航飛陸輸搬搭降座窓扉鍵錠壁床天屋廊玄洋室寝浴居庫倉棚机椅卓具枕毛灯照房扇"
    u"換械材素測管完了継延修訂善削絡講授訓練習競督敗績杯旗募採接履歴免許適希遇勤障厚";
constexpr char16_t kChineseCommon[] =
    u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过"
    u"家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所"
    u"本见经头面公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全"
    u"工己话儿者向情部正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教"
    u"西再平真听世气信北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书任认该您网站"
    u"论坛帖子发表回复评论查看产品服务联系我们关于首页资讯注册登录顶部底部返回购物车订单招聘荣誉"
    u"它性物应战利或制果斯合特度常通原提立及比员解义各条题活尔更变神何数安报结反受目量感建做接"
    u"必件计管期直德命金指克许统区保至队形社空决治展马科司基非则白界达光放强即像难且权思王象完"
    u"设式色路记南住告类求据程边死张交规取拉格望觉术领共确传观清今切院让识候带导争运笑飞风步改"
    u"收根干造言持组每济车亲极林快办议往元英士证近失转夫令准布始怎呢存未远叫台单影具罗字爱击流"
    u"备兵连调深商算质团集百需价花党华城石级整府离况亚请技际约示病息究线似官火断精满支视消越器"
    u"容照须九增研写称企八功吗包片史委乎轻易早曾除农找装广显吧阿李标谈吃图念六引历医局突专费号"
    u"尽另周较注语仅考落青随选列武红响虽推势参希古众构房半节土投某案黑维革划敌致陈律足态护七兴"
    u"派孩验责营星够章音跟志底严巴例防族供效续施留讲型料终答紧黄绝奇察母京段依批群项故按河米围"
    u"江织害斗双境客纪采举杀攻父苏密低朝友诉止细愿千值仍男钱破热助倒育属坐帝限船脸职速刻乐否刚"
    u"威毛状率甚独球般普怕弹校苦创假久错承印晚兰试股拿脑预谁益阳若哪微尼继送急血惊伤素药适波夜"
    u"省初喜卫源食险待述陆习置居劳财环排福纳欢雷警获模充负云停木游龙树疑层冷洲冲射略范竟句室异"
    u"激汉村哈策演简卡罪判担州静退既衣宗积余痛检差富灵协角占配征修皮挥胜降阶审沉坚善妈刘读啊超"
    u"免压银买皇养伊怀执副乱抗犯追帮宣佛岁航优怪香著田铁控税左右份穿艺背阵草脚概恶块顿敢守酒岛"
    u"托央户烈洋哥索胡款靠版宝座释景顾弟登货互付伯慢欧换闻危忙核暗姐介坏讨丽良序升监临亮露永呼"
    u"味野架域沙掉括舰鱼杂误湾吉减编楚肯测败屋跑梦散温困剑渐封救贵枪缺楼县尚毫移娘朋画班智亦耳"
    u"恩短掌恐遗固席松秘谢鲁遇康虑幸均销钟诗藏赶剧票损忽巨炮旧端探湖录叶春乡附吸予礼港雨呀板庭"
    u"妇归睛饭额含顺输摇招婚脱补谓督毒油疗旅泽材灭逐莫笔亡鲜词圣择寻厂睡博勒烟授诺伦岸奥唐卖俄"
    u"炸载洛健堂旁宫喝借君禁阴园谋宋避抓荣姑孙逃牙束跳顶玉镇雪午练迫爷篇肉嘴馆遍凡础洞卷坦牛宁"
    u"纸诸训私庄祖丝翻暴森塔默握戏隐熟骨访弱蒙歌店鬼软典欲萨伙遭盘爸扩盖弄雄稳忘亿刺拥徒姆杨齐"
    u"赛趣曲刀床迎冰虚玩析窗醒妻透购替塞努休虎扬途侵刑绿兄迅套贸毕唯谷轮库迹尤竞街促延震弃甲伟"
    u"麻川申缓潜闪售灯针哲络抵朱埃抱鼓植纯夏忍杰筑折郑贝尊吴秀混臣雅振染盛怒舞圆搞狂措姓残秋培"
    u"迷诚宽宇猛摆梅毁伸摩盟末乃悲拍丁赵";

// The common lists above as sets of U+4E00..U+9FFF, a bit each, made by the compiler.
struct CommonList {
    std::array<std::uint64_t, ZynHanSets::kCount / 64> words{};
    constexpr explicit CommonList(const char16_t* list) {
        for (const char16_t* p = list; *p; ++p)
            if (*p >= ZynHanSets::kFirst && std::size_t(*p - ZynHanSets::kFirst) < ZynHanSets::kCount) {
                const std::size_t k = std::size_t(*p - ZynHanSets::kFirst);
                words[k / 64] |= std::uint64_t(1) << (k % 64);
            }
    }
    constexpr bool has(char16_t c) const {
        const std::size_t k = std::size_t(c - ZynHanSets::kFirst);
        return (words[k / 64] >> (k % 64)) & 1;
    }
};

// The frequent hanzi of traditional Chinese that the list above holds in their simplified forms
// (of words of web pages too), for a Big5 reading.
constexpr char16_t kTraditionalCommon[] =
    u"們這個來說為國時會對學後過發還開點長現兩實動與經兒問進從種頭間東聽電話機關樣當見給邊無體處總場麼認記讓"
    u"書應變車師條計區員親術義結團氣數報論強該陽網頁館華業務產資訊腦視聯絡簡購買運輸統選舉議醫療藝臺灣歡錄"
    u"註冊價專門類別聞於傳設圖標準導覽線營銷語歷週環衛餐廳飯級規劃賣貨單號碼優惠顯檔維護權隱繫寫讀寶貝齊雙"
    u"廣舊鐘鐵銀錢錯鏈韓億盡隊陰陳隨險際雜雞難雲靈領風飛飲馬驗髮鳥麥黃黨龍請題帳戶內訂詢紹";

constexpr CommonList kJapanese(kJapaneseCommon);
constexpr CommonList kChinese(kChineseCommon);
constexpr CommonList kTraditional(kTraditionalCommon);

// The most a character weighs (hiragana, common kanji or hanzi).
constexpr int kMostWeight = 4;

// Weight of one decoded character (above ASCII) as evidence for the charset it was
// decoded with: whole numbers, so that a text's weights add up exactly in an integer.
int weight(char16_t c, bool chineseCandidate) {
    if (c == 0xFFFD) return -5;
    // Kana is Japanese: in a Chinese reading (GB2312 holds it) it tells little.
    if (c >= 0x3041 && c <= 0x309F) return chineseCandidate ? 1 : 4;  // hiragana
    if (c >= 0x30A0 && c <= 0x30FF) return chineseCandidate ? 1 : 3;  // katakana
    if (c >= 0x3000 && c <= 0x303F) return 2;   // CJK punctuation
    if (c >= 0x4E00 && c <= 0x9FFF) {
        // Common characters of the language weigh most, the rarer half of the charset's core
        // set (JIS X 0208's and GB2312's level 2) nothing; characters outside it (GBK
        // additions, vendor and supplementary kanji) count against it.
        if (chineseCandidate) {
            if (!ZynHanSets::inGb2312(c)) return -1;
            return kChinese.has(c) ? 4 : ZynHanSets::inGb2312Level1(c) ? 1 : 0;
        }
        if (kJapanese.has(c)) return 4;
        if (ZynHanSets::inJisLevel1(c)) return 1;
        return ZynHanSets::inJis0208(c) ? 0 : -1;
    }
    if (c >= 0xFF01 && c <= 0xFF5E) return 1;   // full-width ASCII
    if (c >= 0xFF61 && c <= 0xFF9F) return 0;   // half-width katakana
    if (c >= 0xE000 && c <= 0xF8FF) return -4;  // private use: user-defined areas
    if (c >= 0xD800 && c <= 0xDFFF) return -3;  // beyond the BMP
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) ||
        (c >= 0x3130 && c <= 0x318F))
        return -2;                              // Hangul
    if (c >= 0x3400 && c <= 0x4DBF) return -2;  // rare CJK extension A
    if ((c >= 0x00A0 && c <= 0x024F) || (c >= 0x0370 && c <= 0x04FF)) return -1;
    return 0;
}

// A letter of Latin script: ASCII, Latin-1 and Latin Extended.
constexpr bool latinLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// The characters of Japanese and Chinese text that a kana or ideograph of it stands beside: kana,
// CJK punctuation, ideographs and full-width forms (not the half-width katakana that Latin-1
// letters read as in Shift_JIS).
constexpr bool cjkNeighbour(char16_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF01 && c <= 0xFF5E);
}

constexpr bool kanaOrHan(char16_t c) {
    return (c >= 0x3041 && c <= 0x30FF) ||
           (c >= ZynHanSets::kFirst && std::size_t(c - ZynHanSets::kFirst) < ZynHanSets::kCount);
}

// Kana and ideographs that stand alone between Latin letters, told one character of a reading
// at a time: "It稚s" is the Shift_JIS reading of windows-1252's "It’s", "We値l" of "We’ll".
// Japanese and Chinese words hold characters that stand together; a single one between Latin
// letters is a punctuation mark or accented letter read in pairs with the letter after it, and
// shows nothing of the language.
class LoneCharacters {
public:
    // `before`: the character before the first one taken (the ASCII byte before a sample).
    explicit LoneCharacters(char16_t before = 0) : previous_(before) {}
    // Takes the next character; calls lone(c) for the character before it when that one is
    // found to stand alone.
    template <class Lone>
    void next(char16_t c, Lone&& lone) {
        if (alone_ && !cjkNeighbour(c) && (pendingLatin_ || latinLetter(c))) lone(pendingChar_);
        // Most kana and ideographs follow one another: only one after another character may
        // stand alone.
        alone_ = kanaOrHan(c) && !cjkNeighbour(previous_);
        if (alone_) {
            pendingChar_ = c;
            pendingLatin_ = latinLetter(previous_);
        }
        previous_ = c;
    }
    // Takes the characters of a piece of the reading as next does, and calls each(c) after
    // taking each character beyond ASCII. Of a run of ASCII (most of a page's markup), only
    // the first and the last character can tell whether one beside the run stands alone: the
    // others are passed over.
    template <class Each, class Lone>
    void take(std::u16string_view piece, Each&& each, Lone&& lone) {
        LoneCharacters state = *this;  // a copy the compiler may keep in registers
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const char16_t c = piece[i];
            state.next(c, lone);
            if (c >= 0x80) {
                each(c);
                continue;
            }
            const std::size_t first = i;
            while (i + 1 < piece.size() && piece[i + 1] < 0x80) ++i;
            if (i != first) state.next(piece[i], lone);
        }
        *this = state;
    }
    // The end of the reading.
    template <class Lone>
    void finish(Lone&& lone) {
        if (alone_ && pendingLatin_) lone(pendingChar_);
        alone_ = false;
    }

private:
    char16_t previous_ = 0, pendingChar_ = 0;
    // The last character taken is kana or an ideograph after no character of CJK text, and
    // the one before it is a Latin letter.
    bool alone_ = false, pendingLatin_ = false;
};

// The number of bytes beyond ASCII, eight at a time.
std::size_t countHigh(const unsigned char* p, std::size_t n) {
    std::size_t count = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        count += zynCountHighBits(w);
    }
    for (; i < n; ++i) count += p[i] >> 7;
    return count;
}

// The index of the first byte beyond ASCII, n when there is none; eight bytes at a time.
std::size_t firstNonAscii(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, p + i, 32);
        if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) break;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

// UTF-16 without a byte-order mark, recognised by the zero bytes of ASCII characters.
int utf16ByZeros(const unsigned char* p, std::size_t n) {
    std::size_t pairs = std::min<std::size_t>(n / 2, 4096);
    if (pairs < 2) return 0;
    std::size_t evenZero = 0, oddZero = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        if (p[2 * i] == 0) ++evenZero;
        if (p[2 * i + 1] == 0) ++oddZero;
    }
    int code = 0;
    if (oddZero * 10 >= pairs * 3 && evenZero * 20 < pairs) code = kUtf16Le;
    else if (evenZero * 10 >= pairs * 3 && oddZero * 20 < pairs) code = kUtf16Be;
    if (!code) return 0;
    // Binary data with zero bytes at every other place (image headers...) is no text: the
    // characters must be free of control codes.
    std::size_t controls = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        unsigned c = code == kUtf16Le ? p[2 * i] | (p[2 * i + 1] << 8) : (p[2 * i] << 8) | p[2 * i + 1];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFF || c == 0xFFFE) ++controls;
    }
    return controls * 100 > pairs ? 0 : code;
}

bool hasIso2022Escapes(const unsigned char* p, std::size_t n) {
    if (n < 3) return false;
    // ESC is rare in a page: looked for as the C library looks for a byte, many at a step,
    // since an ASCII page of megabytes is looked through whole.
    const unsigned char* const end = p + n - 2;  // an escape has two bytes after it
    for (const unsigned char* at = p; at < end; ++at) {
        at = static_cast<const unsigned char*>(std::memchr(at, 0x1B, std::size_t(end - at)));
        if (!at) return false;
        const unsigned char a = at[1], b = at[2];
        if ((a == '$' && (b == 'B' || b == '@' || b == '(')) ||
            (a == '(' && (b == 'J' || b == 'I')))
            return true;
    }
    return false;
}

// The control characters that text does not hold (a few in a text page are tolerated).
constexpr bool strayControl(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1B && c != 0x0E && c != 0x0F;
}

constexpr auto kStray = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[std::size_t(c)] = strayControl(static_cast<unsigned char>(c)) ? 1 : 0;
    return table;
}();

// What one pass over n bytes finds: the NUL bytes and stray control characters of the first
// `sample` of them, and the first byte beyond ASCII and the first ESC before it.
struct ByteScan {
    std::size_t zeros = 0, controls = 0, sample = 0;
    std::size_t firstHigh = 0;    // n when there is none
    std::size_t firstEscape = 0;  // n when there is none before firstHigh
    // A NUL or two slipped into a long chapter leave it a page; compressed or machine data
    // holds one in 256 bytes or more.
    bool binary() const {
        const bool fewZeros = zeros <= 1 || zeros * 1000 <= sample;
        return !fewZeros || controls * 100 > sample;
    }
};

// One pass over the first `sample` bytes (at most n) counting NULs and stray controls, and,
// with Places, looking for the first byte beyond ASCII and the first ESC, through all n
// bytes while none beyond ASCII is found. Sixteen bytes at a step: text holds line ends and
// tabs every few words, so the stray ones are told from them without a branch.
template <bool Places>
ByteScan scanBytes(const unsigned char* p, std::size_t n, std::size_t sample) {
    ByteScan scan;
    scan.sample = std::min(n, sample);
    scan.firstHigh = scan.firstEscape = n;
    bool looking = Places;
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), c1F = _mm_set1_epi8(0x1F), c09 = _mm_set1_epi8(0x09),
                  c06 = _mm_set1_epi8(0x06), c0B = _mm_set1_epi8(0x0B), esc = _mm_set1_epi8(0x1B);
    for (; i + 16 <= scan.sample; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Below 0x20, and not a tab, line end, form feed, SO, SI (0x09..0x0F but 0x0B) or ESC.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, c1F), v);
        const __m128i fromTab = _mm_sub_epi8(v, c09);
        const __m128i tabToSi = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, c06), fromTab);
        const __m128i isEscape = _mm_cmpeq_epi8(v, esc);
        const __m128i allowed = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(v, c0B), tabToSi), isEscape);
        if (const unsigned stray = unsigned(_mm_movemask_epi8(_mm_andnot_si128(allowed, control)))) {
            scan.controls += unsigned(__builtin_popcount(stray));
            scan.zeros += unsigned(__builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))));
        }
        if (looking) {
            const unsigned escapes = unsigned(_mm_movemask_epi8(isEscape));
            if (escapes && scan.firstEscape == n) scan.firstEscape = i + unsigned(__builtin_ctz(escapes));
            if (const unsigned high = unsigned(_mm_movemask_epi8(v))) {
                scan.firstHigh = i + unsigned(__builtin_ctz(high));
                looking = false;
            }
        }
    }
#endif
    for (; i < scan.sample; ++i) {
        scan.zeros += p[i] == 0;
        scan.controls += kStray[p[i]];
        if (looking) {
            if (p[i] == 0x1B && scan.firstEscape == n) scan.firstEscape = i;
            if (p[i] >= 0x80) {
                scan.firstHigh = i;
                looking = false;
            }
        }
    }
    if (looking) {
        // Past the sample only the first byte beyond ASCII is looked for; ESC is rare in a
        // page, and looked for after it when none was in the sample.
        scan.firstHigh = i + firstNonAscii(p + i, n - i);
        if (scan.firstEscape == n) {
            const void* at = std::memchr(p + i, 0x1B, scan.firstHigh - i);
            if (at) scan.firstEscape = std::size_t(static_cast<const unsigned char*>(at) - p);
        }
    }
    // An ESC of the block that held the first byte beyond ASCII may come after it.
    if (scan.firstEscape > scan.firstHigh) scan.firstEscape = n;
    return scan;
}

// The most ICU's hints add to a candidate's score (a confidence of 100, over 200).
constexpr double kMostHint = 100 / 200.0;

// The candidates' codes and ICU's names for them.
int candidateOfIcuName(const char* name) {
    if (std::strcmp(name, "Shift_JIS") == 0) return kShiftJis;
    if (std::strcmp(name, "EUC-JP") == 0) return kEucJp;
    if (std::strcmp(name, "GB18030") == 0) return kGb18030;
    return 0;
}

// ICU's name of a charset of text as iconv and --input-charset name it, the charset it
// reads as: ISO-8859-1 as windows-1252 (which reads its bytes alike), Hebrew in logical order
// as ISO-8859-8. Null for the candidates, UTF-8, UTF-16 and ISO-2022-JP, which detection
// weighs by itself, and for UTF-32 and the right-to-left variants of EBCDIC, which no page
// is in.
const char* textCharsetOfIcuName(const char* name) {
    for (const char* own : {"Shift_JIS", "EUC-JP", "GB18030", "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE",
                            "ISO-2022-JP"})
        if (std::strcmp(name, own) == 0) return nullptr;
    if (std::strncmp(name, "IBM", 3) == 0) return nullptr;
    if (std::strcmp(name, "ISO-8859-1") == 0) return "windows-1252";
    if (std::strcmp(name, "ISO-8859-8-I") == 0) return "ISO-8859-8";
    return name;
}

// What ICU's detector makes of the bytes: its confidence in each candidate, and in each
// other charset of text (windows-1252 among them), the most confident first.
struct IcuView {
    std::array<int, 10> confidence{};  // by candidate code
    struct Other {
        std::string name;
        int confidence;
    };
    std::vector<Other> others;
    // The confidence of the likeliest other charset; 0 when there is none.
    int otherConfidence() const { return others.empty() ? 0 : others.front().confidence; }
};

IcuView askIcu(const char* bytes, std::size_t n) {
    IcuView view;
    const ZynIcuI18n* icu = zynIcuI18n();
    if (!icu) return view;
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* csd = icu->detectorOpen(&status);
    if (U_FAILURE(status)) return view;
    icu->detectorSetText(csd, bytes, static_cast<int32_t>(std::min<std::size_t>(n, 64 * 1024)), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = icu->detectorDetectAll(csd, &count, &status);
    if (U_SUCCESS(status)) {
        for (int32_t i = 0; i < count; ++i) {
            UErrorCode s = U_ZERO_ERROR;
            const char* name = icu->matchName(matches[i], &s);
            int confidence = icu->matchConfidence(matches[i], &s);
            if (U_FAILURE(s) || !name) continue;
            if (const int code = candidateOfIcuName(name)) {
                view.confidence[std::size_t(code)] = confidence;
                continue;
            }
            const char* other = textCharsetOfIcuName(name);
            const bool named = other && std::none_of(view.others.begin(), view.others.end(),
                                                     [&](const IcuView::Other& o) { return o.name == other; });
            if (named) view.others.push_back({other, confidence});
        }
    }
    icu->detectorClose(csd);
    std::stable_sort(view.others.begin(), view.others.end(),
                     [](const IcuView::Other& a, const IcuView::Other& b) { return a.confidence > b.confidence; });
    return view;
}

void addIcuHints(const IcuView& icu, std::vector<ZynCharsetScore>& scores) {
    for (auto& sc : scores) sc.score += icu.confidence[std::size_t(sc.charset)] / 200.0;
}

// The characters a reading must have for ICU to be heard against it, and to be more than a
// guess: on a few, its statistics say nothing. Its Japanese statistics count kana, so that it names Big5 or EUC-KR surer than
// EUC-JP for a Japanese title of kanji alone ("会社概要", "代表取締役社長"): a Japanese reading
// needs more.
constexpr std::size_t kFewestForIcu = 8, kFewestKanjiForIcu = 24;

// The share of common hanzi, in tenths, that a GB18030 reading of Chinese text shows: real text
// three in four and more; Hangul or Big5 pairs read as hanzi hit the list one time in three.
constexpr std::size_t kCommonHanziTenths = 6;

// How much of its language a reading shows. Japanese text holds kana beside its kanji (real
// pages one kana a kanji or more), Chinese text its frequent hanzi (kCommonHanziTenths);
// Korean Hangul read as kanji or hanzi gives neither, nor do Thai letters or Big5's hanzi read
// in pairs as GB18030. A reading that shows too little is taken only where no other charset
// reads the bytes better.
enum class Evidence { Weak, Strong };

Evidence evidenceOf(const ZynCharsetScore& sc) {
    if (sc.charset == kGb18030)
        return sc.common * 10 >= sc.han * kCommonHanziTenths && sc.common > 0 ? Evidence::Strong : Evidence::Weak;
    return sc.kana * 4 >= sc.han && sc.kana > 0 ? Evidence::Strong : Evidence::Weak;
}

// Whether a reading shows nothing of its language: a Chinese one without a common hanzi, a
// Japanese one without kana or a common kanji (Greek or Cyrillic letters, Big5 or Hangul pairs
// read in pairs); and of a few characters (a heading), where one common character is chance, a
// Chinese one with fewer than half of its hanzi common.
bool showsNothingOfItsLanguage(const ZynCharsetScore& sc) {
    if (sc.charset == kGb18030)
        return sc.common == 0 || (sc.kana + sc.han < kFewestForIcu && sc.common * 2 < sc.han);
    return sc.kana == 0 && sc.common == 0;
}

// The most frequent Hangul syllables of Korean text: more than half of a Korean text's
// syllables, and few of the syllables that Japanese kanji or Chinese hanzi read in EUC-KR
// make (their rows are the Hangul rows there).
constexpr char16_t kKoreanCommon[] =
    u"이다는의에하고을가로지기서한리사를자나도어아수일대정인시구적해들있라여으것부전문그스소상제주보원국니게만"
    u"성요우동회면장과내신오각방화위경무공된물생마때발비식학조세안계중진연당명선분야히개및후치업저말금했까되러"
    u"간용모실미습입현관결날민법체통행며데드출운영거알터없등번작단달할께은"
    // and those of the headings of web pages (뉴스, 검색, 로그인, 회원가입, 고객센터, 공지사항...)
    u"뉴검색그회원입객센터항약관처침트맵메홈게판료문의바니품벤쇼핑카테길찾커뮤티답변갤목록글쓰댓운링크락블페일체최추천"
    u"배송장";

// The common syllables by their EUC-KR codes (rows B0-C8, cells A1-FE), a bit each; ICU's
// converter gives the codes once.
class KoreanCommonCodes {
public:
    static const KoreanCommonCodes& get() {
        static const KoreanCommonCodes codes;
        return codes;
    }
    bool has(unsigned char lead, unsigned char trail) const {
        const std::size_t k = std::size_t(lead - 0xB0) * 94 + std::size_t(trail - 0xA1);
        return (bits_[k / 64] >> (k % 64)) & 1;
    }

private:
    KoreanCommonCodes() {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open("EUC-KR", &status);
        if (U_FAILURE(status)) return;
        char bytes[2 * std::size(kKoreanCommon) + 8];
        const int32_t length = ucnv_fromUChars(conv, bytes, static_cast<int32_t>(sizeof bytes),
                                               reinterpret_cast<const UChar*>(kKoreanCommon), -1, &status);
        ucnv_close(conv);
        if (U_FAILURE(status)) return;
        for (int32_t i = 0; i + 1 < length; i += 2) {
            const auto lead = static_cast<unsigned char>(bytes[i]), trail = static_cast<unsigned char>(bytes[i + 1]);
            if (lead < 0xB0 || lead > 0xC8 || trail < 0xA1 || trail > 0xFE) continue;
            const std::size_t k = std::size_t(lead - 0xB0) * 94 + std::size_t(trail - 0xA1);
            bits_[k / 64] |= std::uint64_t(1) << (k % 64);
        }
    }
    std::array<std::uint64_t, (25 * 94 + 63) / 64> bits_{};
};

// The Korean charsets' structure: KS X 1001's Hangul rows (lead bytes B0-C8), and of them the
// common syllables, its other rows (symbols, hanja) and the syllables CP949 adds (lead 81-C6
// with a letter or high trail).
struct KoreanCount {
    std::size_t hangul = 0, common = 0, added = 0, other = 0, invalid = 0;
};

KoreanCount countKorean(const unsigned char* p, std::size_t n) {
    const KoreanCommonCodes& common = KoreanCommonCodes::get();
    KoreanCount k;
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const unsigned char t = i + 1 < n ? p[i + 1] : 0;
        if (b >= 0xA1 && b <= 0xFE && t >= 0xA1 && t <= 0xFE) {
            const bool hangul = b >= 0xB0 && b <= 0xC8;
            ++(hangul ? k.hangul : k.other);
            k.common += hangul && common.has(b, t);
            i += 2;
        } else if (b >= 0x81 && b <= 0xC6 && ((t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || t >= 0x81)) {
            ++k.added;
            i += 2;
        } else {
            ++k.invalid;
            ++i;
        }
    }
    return k;
}

// Korean text: nearly every character a Hangul syllable, most of them KS X 1001's, a good
// share of them the common ones, and at least a few of them (a word: "로그인").
constexpr std::size_t kFewestSyllables = 3;

bool koreanText(const KoreanCount& k) {
    const std::size_t syllables = k.hangul + k.added;
    const std::size_t characters = syllables + k.other;
    return syllables >= kFewestSyllables && k.invalid * 100 <= characters && syllables * 10 >= characters * 9 &&
           k.hangul * 2 >= syllables && k.common * 10 >= syllables * 4;
}

// A Korean word too short for koreanText: Hangul syllables of KS X 1001 alone, each a common one
// ("뉴스", "검색"). Hanzi or kanji whose bytes fall on those syllables are seldom all common ones.
bool koreanWord(const KoreanCount& k) {
    return k.hangul > 0 && k.common == k.hangul && k.other == 0 && k.added == 0 && k.invalid == 0;
}

// The twenty most frequent letters of Thai text in TIS-620 (า น ร อ ก เ ง ม ย ่ ล ว ด ท ส ต ั ี ิ ้):
// three in four of its letters, a third or less of the bytes of two-byte charsets.
constexpr std::array<unsigned char, 20> kThaiCommon = {0xD2, 0xB9, 0xC3, 0xCD, 0xA1, 0xE0, 0xA7, 0xC1, 0xC2, 0xE8,
                                                       0xC5, 0xC7, 0xB4, 0xB7, 0xCA, 0xB5, 0xD1, 0xD5, 0xD4, 0xE9};

// The punctuation windows-874 adds to TIS-620 (the euro sign, the ellipsis, curly quotes,
// the bullet, dashes, the no-break space), which Thai pages written on Windows hold.
constexpr bool windows874Punctuation(unsigned char c) {
    return c == 0x80 || c == 0x85 || (c >= 0x91 && c <= 0x97) || c == 0xA0;
}

// What the bytes hold as Thai text: letters, the frequent ones, vowels and tone marks in place
// and out of place, windows-874's punctuation; `thai` false at the first byte that is no Thai
// letter.
struct ThaiCount {
    bool thai = true;
    std::size_t letters = 0, common = 0, placed = 0, misplaced = 0, punctuation = 0;
};

ThaiCount countThai(const unsigned char* p, std::size_t n) {
    const auto consonant = [](unsigned char c) { return c >= 0xA1 && c <= 0xCE; };
    const auto mark = [](unsigned char c) { return c == 0xD1 || (c >= 0xD4 && c <= 0xDA) || (c >= 0xE7 && c <= 0xEE); };
    ThaiCount t;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80) continue;
        if (windows874Punctuation(c)) {
            ++t.punctuation;
            continue;
        }
        if (c < 0xA1 || (c >= 0xDB && c <= 0xDE) || c >= 0xFC) {  // no Thai letter
            t.thai = false;
            return t;
        }
        ++t.letters;
        t.common += std::find(kThaiCommon.begin(), kThaiCommon.end(), c) != kThaiCommon.end();
        const unsigned char before = i ? p[i - 1] : 0;
        if (mark(c)) {
            const bool ok = consonant(before) || (c >= 0xE7 && mark(before) && before < 0xE7);
            ++(ok ? t.placed : t.misplaced);
        } else if (c == 0xD0 || c == 0xD2 || c == 0xD3 || c == 0xE5) {
            ++(consonant(before) || mark(before) ? t.placed : t.misplaced);
        } else if (c >= 0xE0 && c <= 0xE4) {
            ++(i + 1 < n && consonant(p[i + 1]) ? t.placed : t.misplaced);
        }
    }
    return t;
}

// Which Thai charset the bytes are text in, TIS-620 or windows-874: every byte beyond ASCII a
// Thai letter (or windows-874's punctuation), half of them or more its frequent ones, and a good
// share of them vowels and tone marks where Thai writes them: above or below a consonant (a tone mark
// over a vowel mark too), after one (the vowels that follow it) or before one (the leading
// vowels), three at least (a word: "สินค้า"). Bytes of two-byte charsets read as Thai put far
// fewer of them in place. Null when they are no Thai text.
const char* thaiCharset(const unsigned char* p, std::size_t n) {
    const ThaiCount t = countThai(p, n);
    const bool thai = t.thai && t.placed >= 3 && t.placed * 4 >= t.letters && t.misplaced * 20 <= t.placed + t.misplaced &&
                      t.common * 2 >= t.letters && t.punctuation <= t.letters;
    return !thai ? nullptr : t.punctuation ? "windows-874" : "TIS-620";
}

// A Thai word too short for thaiCharset ("บทความ"): five Thai letters at least, none of the rare
// ones nor a digit, two in three of them frequent ones, a vowel in place and none out of place.
// Two-byte text read as Thai gives rare letters and digits, or vowels out of place.
bool thaiWord(const unsigned char* p, std::size_t n) {
    const ThaiCount t = countThai(p, n);
    if (!t.thai || t.punctuation || t.letters < 5 || t.placed == 0 || t.misplaced || t.common * 3 < t.letters * 2)
        return false;
    // ฃ ฅ ฆ ฌ ฎ ฏ ฐ ฑ ฒ ณ ฤ ฦ ฬ ฮ ฯ ๆ ๏ and the digits
    static constexpr unsigned char kRare[] = {0xA3, 0xA5, 0xA6, 0xAC, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2,
                                              0xB3, 0xC4, 0xC6, 0xCC, 0xCE, 0xCF, 0xE6, 0xEF};
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] >= 0xF0 || std::find(std::begin(kRare), std::end(kRare), p[i]) != std::end(kRare)) return false;
    return true;
}

// The bytes decoded with ICU's converter of a single-byte charset; false when it has none.
bool icuDecode(const char* name, const unsigned char* p, std::size_t n, std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(name, &status);
    if (U_FAILURE(status)) return false;
    text.resize(n);
    const int32_t length = ucnv_toUChars(conv, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(n),
                                         reinterpret_cast<const char*>(p), static_cast<int32_t>(n), &status);
    ucnv_close(conv);
    if (U_FAILURE(status)) return false;
    text.resize(static_cast<std::size_t>(length));
    return true;
}

// Whether two single-byte charsets read the bytes as the same text.
bool readAlike(const unsigned char* p, std::size_t n, const char* one, const char* other) {
    std::u16string a, b;
    return icuDecode(one, p, n, a) && icuDecode(other, p, n, b) && a == b;
}

// What bytes beyond ASCII are in windows-1252: a letter (of Western European languages), a mark
// of typography that Latin text holds (curly quotes, dashes, the ellipsis, the euro and pound
// signs, guillemets, the no-break space...), one of the bytes that ISO-8859-15 reads as another
// character (A4 A6 A8 B4 B8 BC BD BE: ¤ € ¦ Š ¨ š ´ Ž ¸ ž ¼ Œ ½ œ ¾ Ÿ), a sign that text seldom
// holds, or no character at all.
enum class WesternByte { Letter, Mark, Latin9, Rare, None };

constexpr WesternByte westernByte(unsigned char c) {
    switch (c) {
    case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D:
        return WesternByte::None;
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
        return WesternByte::Letter;
    case 0xA4: case 0xA6: case 0xA8: case 0xB4: case 0xB8: case 0xBC: case 0xBD: case 0xBE:
        return WesternByte::Latin9;
    case 0x80: case 0x82: case 0x84: case 0x85: case 0x86: case 0x87: case 0x8B: case 0x91: case 0x92: case 0x93:
    case 0x94: case 0x95: case 0x96: case 0x97: case 0x99: case 0x9B: case 0xA0: case 0xA1: case 0xA2: case 0xA3:
    case 0xA5: case 0xA7: case 0xA9: case 0xAA: case 0xAB: case 0xAD: case 0xAE: case 0xB0: case 0xB1: case 0xB2:
    case 0xB3: case 0xB7: case 0xBA: case 0xBB: case 0xBF: case 0xD7: case 0xF7:
        return WesternByte::Mark;
    case 0xFF:  // ÿ, which few words hold
        return WesternByte::Rare;
    default:
        return c >= 0xC0 ? WesternByte::Letter : WesternByte::Rare;
    }
}

constexpr bool asciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the bytes beyond ASCII are those of Latin-script text in windows-1252 (or ISO-8859-15):
// each a letter or a mark of typography, in runs of three at most between ASCII, a word that holds
// accented letters holds ASCII letters as well (or is one letter: "à", "é"), and one of them at
// least stands beside an ASCII letter or digit ("It’s", "Monday–Friday", "Één", "5 €").
// Cyrillic, Greek and Thai text read in windows-1252 is words of accented letters alone;
// Japanese, Chinese and Korean text is runs of bytes longer than that, with signs that text
// seldom holds among them.
struct WesternSigns {
    bool latin = false;     // Latin text in windows-1252
    bool latin9 = false;    // the same in ISO-8859-15 (no byte in 80-9F)
    bool differ = false;    // it holds bytes the two read differently
    bool latin9Word = false;  // one of them is a letter inside a word (œ, š, ž), or the euro sign
};

WesternSigns westernSigns(const unsigned char* p, std::size_t n) {
    WesternSigns signs;
    std::size_t run = 0, wordAscii = 0, wordHigh = 0;
    bool besideLetter = false, controls = false;
    bool ok = true;
    const auto endWord = [&] {
        if (wordHigh && !wordAscii && wordHigh > 1) ok = false;
        wordAscii = wordHigh = 0;
    };
    for (std::size_t i = 0; i < n && ok; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            run = 0;
            if (asciiLetter(c)) {
                ++wordAscii;
            } else {
                endWord();
            }
            continue;
        }
        const WesternByte kind = westernByte(c);
        if (kind == WesternByte::None || kind == WesternByte::Rare || ++run > 3) {
            ok = false;
            break;
        }
        controls |= c < 0xA0;
        // An ASCII letter or digit beside it, or a space away ("5 €").
        const auto word = [](unsigned char b) { return asciiLetter(b) || (b >= '0' && b <= '9'); };
        const bool letterBefore = (i > 0 && word(p[i - 1])) || (i > 1 && p[i - 1] == ' ' && word(p[i - 2]));
        const bool letterAfter = (i + 1 < n && word(p[i + 1])) || (i + 2 < n && p[i + 1] == ' ' && word(p[i + 2]));
        besideLetter |= letterBefore || letterAfter;
        // Between two letters only an apostrophe, a dash, a middle dot or a soft hyphen stands
        // ("z³oty" is Polish's "złoty" read in windows-1252).
        const bool joins = c == 0x91 || c == 0x92 || c == 0x96 || c == 0x97 || c == 0xB7 || c == 0xAD || c == 0xB4;
        const auto letter = [&](unsigned char b) {
            return asciiLetter(b) || (b >= 0x80 && westernByte(b) == WesternByte::Letter);
        };
        const bool between = i > 0 && i + 1 < n && letter(p[i - 1]) && letter(p[i + 1]);
        if (kind == WesternByte::Mark && between && !joins) {
            ok = false;
            break;
        }
        if (kind == WesternByte::Latin9) {
            signs.differ = true;
            signs.latin9Word |= between || c == 0xA4;
        }
        if (kind == WesternByte::Letter) {
            ++wordHigh;
        } else {
            endWord();
        }
    }
    endWord();
    // UTF-8's two-byte sequences read in windows-1252 are a capital and a sign ("Ã©" for "é"):
    // bytes that are mostly such pairs are UTF-8 text, however ill-formed. Big5's and Shift_JIS's
    // pairs whose second byte is an ASCII letter leave that letter alone between bytes beyond
    // ASCII ("¤U¸ü" is Big5's "下載"), which Latin words seldom do.
    std::size_t high = 0, pairs = 0, runs = 0, sandwiched = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] < 0x80) {
            sandwiched += i > 0 && i + 1 < n && p[i - 1] >= 0x80 && p[i + 1] >= 0x80 && asciiLetter(p[i]);
            continue;
        }
        ++high;
        runs += i == 0 || p[i - 1] < 0x80;
        if (p[i] >= 0xC2 && p[i] <= 0xDF && i + 1 < n && p[i + 1] >= 0x80 && p[i + 1] <= 0xBF) {
            ++pairs;
            ++high;
            ++i;
        }
    }
    signs.latin = ok && besideLetter && pairs * 4 < high && sandwiched * 2 < runs;
    signs.latin9 = signs.latin && !controls;
    return signs;
}

// Whether windows-1250 reads a byte of Latin text as a letter of Central European text where
// windows-1252 reads a letter that Western European text seldom holds (ě for ì, ř for ø, ů for
// ù, ň for ò, ď for ï, ĺ for å, đ for ð, ţ for þ, ź for Ÿ): text the bytes cannot tell. The
// letters both read often (è and č, à and ŕ, ñ and ń, ã and ă, õ and ő...) leave it Western.
bool centralLetters(const unsigned char* p, std::size_t n) {
    static constexpr unsigned char kCentral[] = {0xEC, 0xCC, 0xF8, 0xD8, 0xF9, 0xD9, 0xF2, 0xD2, 0xEF, 0xCF,
                                                 0xE5, 0xC5, 0xF0, 0xD0, 0xFE, 0xDE, 0x9F};
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] >= 0x80 && std::find(std::begin(kCentral), std::end(kCentral), p[i]) != std::end(kCentral)) return true;
    return false;
}

// The Western European charsets that Latin text in these bytes is named by: windows-1252, and
// ISO-8859-15 beside it where the two read the bytes differently (the one whose reading puts a
// letter in a word, or the euro sign, first). Empty for other bytes.
std::vector<ZynTextCharset> westernReadings(const WesternSigns& signs) {
    const ZynTextCharset windows{"windows-1252", true}, latin9{"ISO-8859-15", false};
    if (!signs.latin) return {};
    if (!signs.differ || !signs.latin9) return {windows};
    return signs.latin9Word ? std::vector{latin9, windows} : std::vector{windows, latin9};
}

// Whether a charset ICU names is one of Central European or Turkish text, which read most
// Western European letters alike and some (ñ, õ, û) as others.
bool centralEuropean(const std::string& name) {
    return name == "windows-1250" || name == "ISO-8859-2" || name == "windows-1254" || name == "ISO-8859-9";
}

// The hanzi of a Big5 reading of the bytes and the common ones among them (traditional forms too);
// false when the reading holds anything but hanzi and CJK punctuation beyond ASCII.
bool bigFiveHanzi(const unsigned char* p, std::size_t n, std::size_t& han, std::size_t& common) {
    han = common = 0;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open("Big5", &status);
    if (U_FAILURE(status)) return false;
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string text(n, u'\0');
    const int32_t length = ucnv_toUChars(conv, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(n),
                                         reinterpret_cast<const char*>(p), static_cast<int32_t>(n), &status);
    ucnv_close(conv);
    if (U_FAILURE(status)) return false;
    text.resize(static_cast<std::size_t>(length));
    for (char16_t c : text) {
        if (c < 0x80 || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E)) continue;
        if (c < ZynHanSets::kFirst || std::size_t(c - ZynHanSets::kFirst) >= ZynHanSets::kCount) return false;
        ++han;
        common += kChinese.has(c) || kTraditional.has(c);
    }
    return true;
}

// Whether the bytes read in Big5 as Chinese text: each character beyond ASCII a hanzi or CJK
// punctuation, two hanzi at least, six in ten of them or more common.
bool bigFiveText(const unsigned char* p, std::size_t n) {
    std::size_t han = 0, common = 0;
    return bigFiveHanzi(p, n, han, common) && han >= 2 && common * 10 >= han * 6;
}

// Whether the bytes read in Big5 as Chinese text (bigFiveText) of more common hanzi than the
// reading found shows of its language (common kanji and kana, or common hanzi): a greater share
// than the reading's. Big5's most frequent hanzi lie on the rows EUC-JP and GB2312 give kana.
bool bigFiveBetter(const unsigned char* p, std::size_t n, const ZynCharsetScore& found) {
    std::size_t han = 0, common = 0;
    if (!bigFiveHanzi(p, n, han, common)) return false;
    // What tells the reading's language: its common kanji or hanzi, and kana in Japanese.
    const std::size_t foundCharacters = found.kana + found.han;
    const std::size_t telling = found.common + (found.charset == kGb18030 ? 0 : found.kana);
    return han >= 2 && common * 10 >= han * 6 && common * std::max<std::size_t>(foundCharacters, 1) > telling * han;
}

// Whether a Japanese charset (Shift_JIS, EUC-JP) reads the bytes as Japanese text, however little
// of it ("Windows版", "iPhone用", "USB接続": a kanji after Latin letters is weak evidence, yet
// evidence): every byte read, every character beyond ASCII kana, CJK punctuation, a full-width
// form or a kanji of JIS X 0208's level 1, kana or a kanji after a Latin letter among them, and
// none of them standing between Latin letters ("We値l" is windows-1252's "We’ll"), nor a rare
// kanji whose second byte is an ASCII letter ("It稚s" is "It’s"). Kanji alone, without kana or
// Latin letters before them, are Korean or Chinese pairs as often.
bool japaneseText(const unsigned char* p, std::size_t n, int charset) {
    std::u16string text;
    int invalid = 0;
    if (!ZynCharsetCodec::decode(charset, reinterpret_cast<const char*>(p), n, text, &invalid) || invalid) return false;
    std::size_t japanese = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) continue;
        const bool kana = c >= 0x3041 && c <= 0x30FF;
        const bool han = c >= ZynHanSets::kFirst && std::size_t(c - ZynHanSets::kFirst) < ZynHanSets::kCount;
        if (han && !ZynHanSets::inJisLevel1(c)) return false;
        if (!kana && !han && !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xFF01 && c <= 0xFF5E)) return false;
        const bool latinBefore = i > 0 && latinLetter(text[i - 1]) && text[i - 1] < 0x80;
        const bool latinAfter = i + 1 < text.size() && latinLetter(text[i + 1]) && text[i + 1] < 0x80;
        if (latinBefore && latinAfter) return false;
        if (han && latinBefore && !kJapanese.has(c)) {
            // The kanji's bytes: an ASCII letter second is a mark of typography read with it.
            std::string bytes;
            const char16_t one[] = {c};
            if (ZynCharsetCodec::encode(charset, one, 1, false, bytes, nullptr) && bytes.size() == 2 &&
                asciiLetter(static_cast<unsigned char>(bytes[1])))
                return false;
        }
        japanese += kana || (han && latinBefore);
    }
    return japanese > 0;
}

// The ASCII bytes before the first byte beyond ASCII that its structure is looked at with.
constexpr std::size_t kWordBefore = 8;

// The letters windows-1252 reads that Western European text seldom holds, where a Central
// European or Turkish charset reads a letter of its own (ì for ě, ø for ř, ù for ů, ò for ň, ï for
// ď, å for ĺ, ð for ğ, þ for ş, ý for ı, Ý for İ, æ for ć, œ for ś, Ÿ for ź).
bool rareWesternLetter(char16_t c) {
    static constexpr std::u16string_view kRare = u"ìÌøØùÙòÒïÏåÅðÐþÞýÝæÆœŒŸ";
    return kRare.find(c) != std::u16string_view::npos;
}

// The Central European and Turkish charsets that read the bytes as Latin text of their own
// letters: every byte beyond ASCII a letter (or a mark of typography outside words), each word of
// them holding ASCII letters too (or a single letter), and one of them at least a letter beyond
// Latin-1 (ř ů ě ł ś ą ę ğ ş ı İ...) where windows-1252 reads a sign or a letter that Western text
// seldom holds. In the order windows-1250, ISO-8859-2, windows-1254, ISO-8859-9.
std::vector<ZynTextCharset> centralReadings(const unsigned char* p, std::size_t n) {
    std::u16string western;
    if (!icuDecode("windows-1252", p, n, western) || western.size() != n) return {};
    std::vector<ZynTextCharset> named;
    for (const char* name : {"windows-1250", "ISO-8859-2", "windows-1254", "ISO-8859-9"}) {
        std::u16string text;
        if (!icuDecode(name, p, n, text) || text.size() != n) continue;
        bool ok = true, own = false;
        std::size_t wordAscii = 0, wordHigh = 0;
        const auto isLetter = [](char16_t c) { return c < 0x250 && u_isalpha(c); };
        for (std::size_t i = 0; i <= n && ok; ++i) {
            const char16_t c = i < n ? text[i] : u' ';
            if (i < n && isLetter(c)) {
                ++(c < 0x80 ? wordAscii : wordHigh);
                if (c >= 0x100 && western[i] != c && (!u_isalpha(western[i]) || rareWesternLetter(western[i])))
                    own = true;
                continue;
            }
            if (c >= 0x80) {
                // A mark of typography stands between words, not inside one.
                const bool mark = c == 0xA0 || c == 0xAB || c == 0xBB || c == 0xB0 || c == 0xA7 ||
                                  (c >= 0x2010 && c <= 0x2026) || c == 0x20AC;
                const bool joins = c == 0x2019 || c == 0x2013 || c == 0x2014;
                if (!mark || (wordAscii + wordHigh > 0 && i + 1 < n && isLetter(text[i + 1]) && !joins)) ok = false;
            }
            if (wordHigh && !wordAscii && wordHigh > 1) ok = false;
            wordAscii = wordHigh = 0;
        }
        if (ok && own) named.push_back({name, false});
    }
    return named;
}

// The confidence ICU must have in a charset of text for the bytes to be named as text in it:
// below it, its statistics say nothing (a word or two).
constexpr int kNamedConfidence = 30;
// Two charsets whose confidences are this close are both named: the bytes may be either.
constexpr int kCloseConfidence = 10;

// The charsets the bytes (from their first byte beyond ASCII) are text in, told by the
// structure of Korean or Thai text, else by ICU's detector, which weighs windows-1252 (that
// zynedit reads) and the charsets it does not read on the same statistics of their languages:
// the one it is most confident of, when that is enough and above every candidate of
// detection, and a second one close to it, amended by the structure of Latin, Cyrillic and
// Greek text. Without ICU's view, Korean and Thai text alone. Empty when none is.
std::vector<ZynTextCharset> textReadings(const unsigned char* p, std::size_t n, const IcuView* icu) {
    const KoreanCount korean = countKorean(p, n);
    if (koreanText(korean)) return {{korean.added ? "CP949" : "EUC-KR", false}};
    if (const char* thai = thaiCharset(p, n)) return {{thai, false}};
    // Latin text whose statistics tell nothing (a few words) is windows-1252's by its structure,
    // and windows-1250's as well where that reads other letters in it.
    const WesternSigns western = westernSigns(p, n);
    const std::vector<ZynTextCharset> westernNamed = westernReadings(western);
    const auto byStructure = [&] {
        std::vector<ZynTextCharset> named = westernNamed;
        if (!named.empty() && centralLetters(p, n)) named.push_back({"windows-1250", false});
        return named;
    };
    if (!icu) return {};
    int ours = 0;
    for (int c : icu->confidence) ours = std::max(ours, c);
    std::vector<ZynTextCharset> named;
    const int first = icu->otherConfidence();
    for (const IcuView::Other& other : icu->others) {
        if (named.size() >= 2 || other.confidence < kNamedConfidence || other.confidence <= ours ||
            first - other.confidence > kCloseConfidence)
            break;
        if (other.name == "ISO-8859-7" || other.name == "windows-1253") {
            // Which of the two Greek charsets is told by the bytes they read differently; where
            // none of them stands, the two read the page alike.
            const ZynGreekSignsCount signs = zynGreekSigns(p, n);
            const ZynTextCharset windows{"windows-1253", false}, iso{"ISO-8859-7", false};
            if (signs.windows1253 && signs.iso8859_7)
                return signs.windows1253 >= signs.iso8859_7 ? std::vector{windows, iso} : std::vector{iso, windows};
            if (signs.windows1253 || signs.iso8859_7) {
                named.push_back(signs.windows1253 ? windows : iso);
            } else {
                // Where no byte tells them apart, the two read the bytes alike: both are named.
                named.push_back(ZynTextCharset{other.name, false});
                named.push_back(other.name == "windows-1253" ? iso : windows);
            }
            continue;
        }
        named.push_back({other.name, other.name == "windows-1252"});
    }
    // Cyrillic or Greek words that one charset alone (or Greek's two alike) reads as words of
    // their language are in it, whatever ICU's statistics of a few words say; where one alphabet
    // reads the bytes as its words, no charset of the other names them.
    const ZynAlphabetReading alphabet = zynAlphabetReading(p, n);
    if (alphabet.text) {
        const auto otherAlphabet = [&](const ZynTextCharset& c) {
            const bool greek = alphabet.greek;
            const bool isGreek = c.name == "windows-1253" || c.name == "ISO-8859-7";
            const bool isCyrillic = c.name == "windows-1251" || c.name == "KOI8-R" || c.name == "ISO-8859-5" ||
                                    c.name == "KOI8-U" || c.name == "IBM866";
            return greek ? isCyrillic : isGreek;
        };
        named.erase(std::remove_if(named.begin(), named.end(), otherAlphabet), named.end());
        for (auto at = alphabet.charsets.rbegin(); at != alphabet.charsets.rend(); ++at)
            if (std::none_of(named.begin(), named.end(), [&](const ZynTextCharset& c) { return c.name == *at; }))
                named.insert(named.begin(), {*at, false});
        if (named.size() > 3) named.resize(3);
    }
    // Text of a few characters that a charset reads as its language's, however little ICU's
    // statistics say of it: a Korean word of common syllables, Big5's common hanzi, a Thai word,
    // Japanese with a kanji after Latin letters, Latin text of Central European or Turkish
    // letters. Each is named, beside what the statistics name; where windows-1252 does not read
    // the bytes as Latin text, its statistics alone name it no more.
    std::vector<ZynTextCharset> structural;
    if (koreanWord(korean)) structural.push_back({"EUC-KR", false});
    if (bigFiveText(p, n)) structural.push_back({"Big5", false});
    if (thaiWord(p, n)) structural.push_back({"TIS-620", false});
    if (japaneseText(p, n, kShiftJis)) structural.push_back({"Shift_JIS", true});
    if (japaneseText(p, n, kEucJp)) structural.push_back({"EUC-JP", true});
    // Latin text that the statistics name windows-1252 and that it reads as Latin text holds a
    // letter of Western European text where a Central European charset has one of its own (ù
    // of French "où" is ů): the statistics of its words tell.
    const bool westernText = !westernNamed.empty() && std::any_of(named.begin(), named.end(), [](const ZynTextCharset& c) {
        return c.name == "windows-1252";
    });
    const bool greekOrCyrillic = !alphabet.charsets.empty();
    if (!greekOrCyrillic && !westernText) {
        const std::vector<ZynTextCharset> ownLetters = centralReadings(p, n);
        structural.insert(structural.end(), ownLetters.begin(), ownLetters.end());
    }
    if (!structural.empty() || !westernNamed.empty() || greekOrCyrillic) {
        // A Latin reading the bytes' structure does not bear out is none.
        if (westernNamed.empty())
            named.erase(std::remove_if(named.begin(), named.end(),
                                       [](const ZynTextCharset& c) {
                                           return c.name == "windows-1252" || c.name == "ISO-8859-15";
                                       }),
                        named.end());
        std::vector<ZynTextCharset> all = structural;
        for (const ZynTextCharset& c : named)
            if (std::none_of(all.begin(), all.end(), [&](const ZynTextCharset& a) { return a.name == c.name; }))
                all.push_back(c);
        if (!structural.empty() && !westernNamed.empty())
            for (const ZynTextCharset& c : westernNamed)
                if (std::none_of(all.begin(), all.end(), [&](const ZynTextCharset& a) { return a.name == c.name; }))
                    all.push_back(c);
        if (!structural.empty() || greekOrCyrillic) named = all;
    }
    if (named.empty()) return byStructure();
    // ISO-8859-15 is named beside windows-1252 where the two read the bytes differently; a
    // Central European or Turkish charset that reads them alike is no other reading.
    const auto windows =
        std::find_if(named.begin(), named.end(), [](const ZynTextCharset& c) { return c.name == "windows-1252"; });
    if (windows != named.end()) {
        named.erase(std::remove_if(named.begin(), named.end(),
                                   [&](const ZynTextCharset& c) {
                                       return centralEuropean(c.name) && readAlike(p, n, c.name.c_str(), "windows-1252");
                                   }),
                    named.end());
        if (westernNamed.size() == 2) {
            std::vector<ZynTextCharset> all = westernNamed;
            for (const ZynTextCharset& c : named)
                if (c.name != "windows-1252") all.push_back(c);
            return all;
        }
        return named;
    }
    // Western European text is no Central European charset's alone: where windows-1252 reads
    // the bytes as Latin text, it is named in place of one that reads them alike, beside one
    // that reads another text.
    const bool central =
        std::all_of(named.begin(), named.end(), [](const ZynTextCharset& c) { return centralEuropean(c.name); });
    if (!central || westernNamed.empty()) return named;
    if (readAlike(p, n, named.front().name.c_str(), "windows-1252")) return westernNamed;
    named.insert(named.end(), westernNamed.begin(), westernNamed.end());
    return named;
}

// The confidence ICU must have in another charset of text (windows-1252, or one zynedit does
// not read), over its confidence in a reading that shows little of its language, for the bytes
// to be taken for that charset rather than read.
constexpr int kForeignConfidence = 50;

// Whether ICU's hints cannot change the verdict on these scores: each adds at most 0.5 to a
// candidate's score (a confidence of 100, over 200), so a leader with a positive score and
// a lead of more than that over every other candidate in the running keeps it.
bool icuHintsIdle(const std::vector<ZynCharsetScore>& scores) {
    const ZynCharsetScore* leader = nullptr;
    for (const auto& sc : scores)
        if (!sc.excluded && (!leader || sc.score > leader->score)) leader = &sc;
    if (!leader || leader->score <= 0 || evidenceOf(*leader) == Evidence::Weak) return false;
    for (const auto& sc : scores)
        if (&sc != leader && !sc.excluded && leader->score - sc.score <= kMostHint + 1e-9) return false;
    return true;
}

}  // namespace

int ZynCharsetDetector::bomCharset(const char* bytes, std::size_t length, std::size_t* bomLength) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t len = 0;
    int code = 0;
    if (p && length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        code = kUtf8;
        len = 3;
    } else if (p && length >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        code = kUtf16Le;
        len = 2;
    } else if (p && length >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        code = kUtf16Be;
        len = 2;
    }
    if (bomLength) *bomLength = len;
    return code;
}

int ZynCharsetDetector::detect(const char* bytes, std::size_t length, int asciiCharset,
                               std::vector<ZynCharsetScore>* scoresOut, std::size_t sampleBytes, bool* guessed) {
    if (scoresOut) scoresOut->clear();
    if (guessed) *guessed = false;
    if (!bytes || length == 0) return kEmpty;
    if (int bom = bomCharset(bytes, length, nullptr)) return bom;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t limit = sampleBytes ? sampleBytes : length;
    std::size_t n = std::min(length, limit);
    if (int wide = utf16ByZeros(p, n)) return wide;
    const ByteScan scan = scanBytes<true>(p, length, n);
    if (scan.binary()) return kNone;

    // ASCII says nothing about the charset: the sample is taken from the first byte beyond
    // ASCII, wherever it lies (a long English page may hold its one non-ASCII character
    // near the end). A page that has none is ASCII throughout.
    const unsigned char* firstHigh = p + scan.firstHigh;
    if (firstHigh == p + length)
        return hasIso2022Escapes(p + scan.firstEscape, length - scan.firstEscape) ? kIso2022Jp : asciiCharset;
    const std::size_t start = static_cast<std::size_t>(firstHigh - p);
    n = std::min(length - start, limit);
    bytes += start;
    const bool whole = start + n == length;

    if (ZynCharsetCodec::isUtf8(bytes, n, whole)) return kUtf8;
    // UTF-8 but for a stray byte or two is no other charset's text: its refusal names what
    // reads it as UTF-8.
    if (nearlyUtf8(reinterpret_cast<const char*>(p), length)) return kNone;

    // Each candidate's reading is weighed as it is decoded, a piece at a time. Only its
    // verdict asked for, a candidate stops as soon as the rest of its reading could not
    // change the verdict, and ICU's hints are left out when they could not either. Each
    // character beyond ASCII is read from a byte beyond ASCII of its own (a sequence that
    // starts with an ASCII byte is that one character), so the bytes beyond ASCII not yet
    // read bound what is still to come: the candidate stops when even that many characters
    // would leave it with more ill-formed sequences than its text excuses, or, all of the
    // heaviest weight, below a reading weighed before by more than ICU's hints can make up.
    const bool verdictOnly = scoresOut == nullptr;
    const auto* sample = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t highBytes = verdictOnly ? countHigh(sample, n) : 0;
    // The converter may hold bytes it has taken without a character made of them yet, and
    // characters made that a piece had no room for: at most a few dozen of each.
    constexpr std::size_t kHeldBytes = 64, kHeldUnits = 64;
    double bestBefore = 0;  // the best score of the readings weighed so far
    std::vector<ZynCharsetScore> scores;
    for (int cs : {kShiftJis, kEucJp, kGb18030}) {
        ZynCharsetScore sc;
        sc.charset = cs;
        const double preference = cs == kShiftJis ? 0.02 : cs == kEucJp ? 0.01 : 0;
        std::size_t nonAscii = 0;
        long long total = 0;
        bool hopeless = false;
        std::size_t read = 0, counted = 0, highRead = 0;
        // A character that stands alone between Latin letters weighs nothing for its language,
        // nor counts (one outside the charset's core set still counts against it).
        LoneCharacters lone(start ? p[start - 1] : 0);
        const CommonList& common = cs == kGb18030 ? kChinese : kJapanese;
        auto unweigh = [&](char16_t c) {
            total -= std::max(0, weight(c, cs == kGb18030));
            ++sc.lone;
            if (c <= 0x30FF) {
                --sc.kana;
            } else {
                --sc.han;
                sc.common -= common.has(c);
            }
        };
        auto weigh = [&](std::u16string_view piece) {
            lone.take(piece, [&](char16_t c) {
                ++nonAscii;
                total += weight(c, cs == kGb18030);
                if (c >= 0x3041 && c <= 0x30FF) ++sc.kana;
                else if (c >= ZynHanSets::kFirst && std::size_t(c - ZynHanSets::kFirst) < ZynHanSets::kCount) {
                    ++sc.han;
                    sc.common += common.has(c);
                }
            }, unweigh);
            if (!verdictOnly) return true;
            if (read > counted + kHeldBytes) {
                highRead += countHigh(sample + counted, read - kHeldBytes - counted);
                counted = read - kHeldBytes;
            }
            const std::size_t toCome = highBytes - highRead + kHeldUnits;
            const std::size_t most = nonAscii + toCome;
            hopeless = static_cast<std::size_t>(sc.invalid) > n / 100 || static_cast<std::size_t>(sc.invalid) > most / 100;
            if (!hopeless && bestBefore > kMostHint) {
                const double best = std::max(0.0, static_cast<double>(total + kMostWeight * static_cast<long long>(toCome)) /
                                                      static_cast<double>(most));
                hopeless = best + preference + kMostHint < bestBefore - 1e-9;
            }
            return !hopeless;
        };
        if (!ZynCharsetCodec::decodeInPieces(cs, bytes, n, whole, weigh, &sc.invalid, &read)) {
            if (!hopeless) sc.invalid = 0;
            sc.excluded = true;
            scores.push_back(sc);
            continue;
        }
        lone.finish(unweigh);
        // A reading whose characters beyond ASCII weigh nothing for its language is no
        // evidence for it: Latin-1 letters read in Shift_JIS are half-width katakana and rare
        // kanji ("\xA3" of "\xA3" "825" is "｣"); a Chinese reading without one common hanzi
        // (Greek letters or Big5 pairs read in pairs) shows nothing of Chinese.
        sc.excluded = static_cast<std::size_t>(sc.invalid) > nonAscii / 100 || total <= 0 ||
                      showsNothingOfItsLanguage(sc);
        sc.score = nonAscii ? static_cast<double>(total) / static_cast<double>(nonAscii) : 0;
        // Between equally good readings, the Japanese ones first.
        sc.score += preference;
        if (!sc.excluded) bestBefore = std::max(bestBefore, sc.score);
        scores.push_back(sc);
    }
    IcuView icu;
    if (!verdictOnly || !icuHintsIdle(scores)) {
        icu = askIcu(bytes, n);
        addIcuHints(icu, scores);
    }
    const ZynCharsetScore* best = nullptr;
    for (const auto& sc : scores)
        if (!sc.excluded && sc.score > (best ? best->score : 0)) best = &sc;
    if (scoresOut) *scoresOut = scores;
    if (!best) return kNone;
    // A reading that shows little of its language, or of a few characters however common they
    // are, is a guess, and gives way to the structure of other text the bytes are: Latin text
    // with windows-1252's marks and letters (where the reading has characters standing alone, or
    // one at most), Cyrillic or Greek words, Korean text or a word of common syllables (where the
    // reading has rarer characters), Thai, Big5's common hanzi; and where it shows little of its
    // language, to what ICU is surer of than of the reading.
    const bool weak = evidenceOf(*best) == Evidence::Weak;
    const bool guess = weak || best->kana + best->han < kFewestForIcu;
    // The structure is looked at with the few ASCII bytes before the sample, the word its first
    // byte beyond ASCII stands in.
    const std::size_t back = std::min<std::size_t>(start, kWordBefore);
    const unsigned char* const text = sample - back;
    const std::size_t textLength = n + back;
    const bool lone = best->lone > 0 || best->kana + best->han < 2;
    if (guess && ((lone && westernSigns(text, textLength).latin) || zynAlphabetReading(text, textLength).text ||
                  (koreanWord(countKorean(sample, n)) && best->common < best->kana + best->han) || thaiWord(sample, n) || bigFiveBetter(sample, n, *best) ||
                  !textReadings(text, textLength, nullptr).empty()))
        return kNone;
    if (weak) {
        const std::size_t fewest = best->charset == kGb18030 ? kFewestForIcu : kFewestKanjiForIcu;
        if (best->kana + best->han >= fewest && icu.otherConfidence() >= kForeignConfidence &&
            icu.otherConfidence() > icu.confidence[std::size_t(best->charset)])
            return kNone;
    }
    // Read all the same, a reading that shows little of its language, or too few characters
    // of it for any statistics (a heading), is a guess.
    if (guessed) *guessed = guess;
    return best->charset;
}

namespace {

// The characters beyond ASCII that tell a reading is right (see weight): kana, CJK
// punctuation, the common kanji or hanzi.
constexpr int kTellingWeight = 2;

}  // namespace

int ZynCharsetDetector::fewestIllFormed(const char* bytes, std::size_t length) {
    if (!bytes || length == 0 || looksBinary(bytes, length)) return 0;
    int best = 0, fewest = 0;
    for (int cs : {kUtf8, kShiftJis, kEucJp, kGb18030}) {
        int invalid = 0;
        const bool read = ZynCharsetCodec::decodeInPieces(cs, bytes, length, true, [](std::u16string_view) { return true; },
                                                          &invalid);
        if (read && (best == 0 || invalid < fewest)) {
            best = cs;
            fewest = invalid;
        }
    }
    return best;
}

namespace {

// The characters of UTF-8 beyond ASCII that a page must hold for each stray byte to be taken for
// UTF-8 with stray bytes: Shift_JIS's half-width katakana before a kana or kanji make a sequence
// of UTF-8 now and then, four of them seldom.
constexpr std::size_t kUtf8Characters = 4;

}  // namespace

bool ZynCharsetDetector::nearlyUtf8(const char* bytes, std::size_t length, std::size_t* illFormed) {
    if (illFormed) *illFormed = 0;
    if (!bytes || length == 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t end = std::min(length, firstNonAscii(p, length) + kSampleBytes);
    // Each maximal part of a sequence that cannot go on counts once, as the decoder counts it;
    // the walk stops as soon as the characters still to come (two bytes each at least) could
    // not make up for them.
    std::size_t invalid = 0, wellFormed = 0;
    for (std::size_t i = firstNonAscii(p, length); i < end;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t size = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        std::size_t taken = 1;
        while (size && taken < size && i + taken < end) {
            const unsigned char c = p[i + taken];
            const unsigned char low = taken == 1 && (b == 0xE0) ? 0xA0 : taken == 1 && b == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = taken == 1 && b == 0xED ? 0x9F : taken == 1 && b == 0xF4 ? 0x8F : 0xBF;
            if (c < low || c > high) break;
            ++taken;
        }
        if (size && taken == size) {
            ++wellFormed;
        } else if (kUtf8Characters * ++invalid > wellFormed + (end - i - taken) / 2) {
            return false;
        }
        i += taken;
    }
    if (illFormed) *illFormed = invalid;
    return invalid > 0 && wellFormed >= kUtf8Characters * invalid;
}

std::vector<ZynTextCharset> ZynCharsetDetector::textCharsets(const char* bytes, std::size_t length) {
    if (!bytes || length == 0 || bomCharset(bytes, length, nullptr)) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const ByteScan scan = scanBytes<true>(p, length, kSampleBytes);
    if (scan.binary()) return {};
    const std::size_t start = scan.firstHigh;
    if (start == length) return {};
    const std::size_t n = std::min(length - start, kSampleBytes);
    if (ZynCharsetCodec::isUtf8(bytes + start, n, start + n == length) || nearlyUtf8(bytes, length)) return {};
    const IcuView icu = askIcu(bytes + start, n);
    const std::size_t back = std::min<std::size_t>(start, kWordBefore);
    return textReadings(p + start - back, n + back, &icu);
}

std::string ZynCharsetDetector::foreignCharset(const char* bytes, std::size_t length) {
    const std::vector<ZynTextCharset> named = textCharsets(bytes, length);
    return named.empty() || named.front().read ? std::string() : named.front().name;
}

bool ZynCharsetDetector::looksBinary(const char* bytes, std::size_t length) {
    if (!bytes) return false;
    return scanBytes<false>(reinterpret_cast<const unsigned char*>(bytes), length, kSampleBytes).binary();
}

ZynCharsetDetector::ByteSurvey ZynCharsetDetector::survey(const char* bytes, std::size_t length) {
    ByteSurvey survey;
    if (!bytes) return survey;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const ByteScan scan = scanBytes<true>(p, length, kSampleBytes);
    survey.binary = scan.binary();
    survey.firstNonAscii = scan.firstHigh;
    survey.firstEscape = scan.firstEscape;
    survey.iso2022Escapes =
        scan.firstHigh == length && hasIso2022Escapes(p + scan.firstEscape, length - scan.firstEscape);
    return survey;
}

bool ZynCharsetDetector::looksUtf32(const char* bytes, std::size_t length) {
    if (!bytes || length < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    if ((p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0) || (p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF))
        return true;
    const std::size_t units = std::min<std::size_t>(length / 4, 1024);
    if (units < 2) return false;
    std::size_t little = 0, big = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned char* u = p + 4 * i;
        little += u[2] == 0 && u[3] == 0 && (u[0] | u[1]) != 0;
        big += u[0] == 0 && u[1] == 0 && (u[2] | u[3]) != 0;
    }
    return little * 10 >= units * 9 || big * 10 >= units * 9;
}

bool ZynCharsetDetector::plainlyIn(const char* bytes, std::size_t length, int charset, const ByteSurvey* survey) {
    if (!bytes || length == 0) return false;
    if (bomCharset(bytes, length, nullptr) == charset) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    if (charset == kUtf16Le || charset == kUtf16Be)
        return utf16ByZeros(p, std::min(length, kSampleBytes)) == charset;
    const std::size_t start = survey ? survey->firstNonAscii : firstNonAscii(p, length);
    if (charset == kIso2022Jp)
        return start == length && (survey ? survey->iso2022Escapes : hasIso2022Escapes(p, length));
    if (start == length) return false;
    const std::size_t n = std::min(length - start, kSampleBytes);
    const bool whole = start + n == length;
    if (charset == kUtf8) return ZynCharsetCodec::isUtf8(bytes + start, n, whole);
    if (charset != kShiftJis && charset != kEucJp && charset != kGb18030) return false;
    std::size_t beyondAscii = 0, telling = 0;
    int invalid = 0;
    const bool chinese = charset == kGb18030;
    // Characters standing alone between Latin letters tell nothing.
    LoneCharacters lone(start ? p[start - 1] : 0);
    const auto untell = [&](char16_t c) { telling -= weight(c, chinese) >= kTellingWeight; };
    const bool read = ZynCharsetCodec::decodeInPieces(charset, bytes + start, n, whole, [&](std::u16string_view piece) {
        lone.take(piece, [&](char16_t c) {
            ++beyondAscii;
            telling += weight(c, chinese) >= kTellingWeight;
        }, untell);
        return true;
    }, &invalid);
    lone.finish(untell);
    return read && CodeConv::FewIllFormed(invalid, static_cast<unsigned long>(n)) && telling >= kPlainCharacters &&
           telling * 2 >= beyondAscii;
}
