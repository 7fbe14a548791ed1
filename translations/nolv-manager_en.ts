<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Application</name>
    <message>
        <source>ﾌﾟﾛｾｽ %1</source>
        <translation>process %1</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｾｽ 不明</source>
        <translation>process unknown</translation>
    </message>
    <message>
        <source>%1 秒待っても応答がありません。停止している (Ctrl+Z など) 場合は再開するか、終了させてください。</source>
        <translation>It has not answered for %1 seconds. If it is stopped (with Ctrl+Z, for example), resume it or end it.</translation>
    </message>
    <message>
        <source>連絡用のｿｹｯﾄ に接続できません。そのｺﾋﾟｰ を終了させてから起動し直してください。</source>
        <translation>Its socket cannot be reached. End that copy, then start the program again.</translation>
    </message>
    <message>
        <source>Nolv Manager はすでに動いています (%1) が、ｳｨﾝﾄﾞｳ を表示できません。
%2</source>
        <translation>Nolv Manager is already running (%1) but cannot show its window.
%2</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>必要項目が選択されていません。</source>
        <translation>Required items are not selected.</translation>
    </message>
    <message>
        <source>該当項目を全て選択してください。</source>
        <translation>Select all the required items.</translation>
    </message>
    <message>
        <source>EQはパラメータの取得のみ可能</source>
        <translation>EQ has no macros: choose Param.</translation>
    </message>
    <message>
        <source>ｲﾝｻｰｼｮﾝ・ｴﾌｪｸﾄ</source>
        <translation>Insertion Effect</translation>
    </message>
    <message>
        <source>ｱｻｲﾝ・ﾊﾟｰﾄ</source>
        <translation>Assign Part</translation>
    </message>
    <message>
        <source>EQ ﾊﾟｰﾄ</source>
        <translation>EQ Part</translation>
    </message>
    <message>
        <source>ﾐｯｸｽ</source>
        <translation>Mix</translation>
    </message>
</context>
<context>
    <name>DefaultsLearn</name>
    <message>
        <source>音源の既定値を読み込む</source>
        <translation>Learn Defaults from Module</translation>
    </message>
</context>
<context>
    <name>MidiLink</name>
    <message>
        <source>MIDI 出力先</source>
        <translation>MIDI output</translation>
    </message>
    <message>
        <source>MIDI 入力元</source>
        <translation>MIDI input</translation>
    </message>
    <message>
        <source>MIDI 入力元「%1」(%2) を開けません。
%3</source>
        <translation>The MIDI input “%1” (%2) cannot be opened.
%3</translation>
    </message>
    <message>
        <source>前回の %1「%2」(%3) が見つかりません。</source>
        <translation>The %1 “%2” (%3) chosen last time is not there.</translation>
    </message>
</context>
<context>
    <name>ModuleRead</name>
    <message>
        <source>音源から読み込み</source>
        <translation>Read from Module</translation>
    </message>
</context>
<context>
    <name>nolv::gui::DecodeWindow</name>
    <message>
        <source>The clipboard holds no message.</source>
        <translation>The clipboard holds no message.</translation>
    </message>
    <message>
        <source>ﾒｯｾｰｼﾞ 解読</source>
        <translation>Decode Messages</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>ﾒｯｾｰｼﾞ</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>値</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>column %1: %2</source>
        <translation>column %1: %2</translation>
    </message>
</context>
<context>
    <name>nolv::gui::DefaultsLearn</name>
    <message>
        <source>音源の今の設定を読んでいます…</source>
        <translation>Reading the module&apos;s current setting…</translation>
    </message>
    <message>
        <source>既定値の読み込みの返答</source>
        <translation>Reply while learning the defaults</translation>
    </message>
    <message>
        <source>既定値の読み込みには使いません: %1</source>
        <translation>Not used for learning the defaults: %1</translation>
    </message>
    <message>
        <source>音源を元に戻しています…</source>
        <translation>Setting the module back as it was…</translation>
    </message>
    <message>
        <source>音源は元どおりに戻しました。</source>
        <translation>The module was set back as it was.</translation>
    </message>
    <message>
        <source>音源には何も送っていません。</source>
        <translation>Nothing was sent to the module.</translation>
    </message>
    <message>
        <source>保存されている既定値はそのままです。</source>
        <translation>The stored defaults were left as they were.</translation>
    </message>
    <message>
        <source>既定値の読み込みを取り消しました。</source>
        <translation>Learning the defaults was cancelled.</translation>
    </message>
    <message>
        <source>既定値を読み込めませんでした: %1</source>
        <translation>The defaults could not be learned: %1</translation>
    </message>
    <message>
        <source>既定値を「%1」に保存できませんでした。
%2</source>
        <translation>The defaults could not be stored in “%1”.
%2</translation>
    </message>
    <message>
        <source>%1 種類の ﾀｲﾌﾟ の既定値を読み込み、「%2」に保存しました。</source>
        <translation>Learned the defaults of %1 types and stored them in “%2”.</translation>
    </message>
    <message>
        <source>保存されている既定値はそのままです。音源を元に戻せませんでした。</source>
        <translation>The stored defaults were left as they were. The module could not be set back.</translation>
    </message>
</context>
<context>
    <name>nolv::gui::HelpViewer</name>
    <message>
        <source>Nolv Manager ﾍﾙﾌﾟ</source>
        <translation>Nolv Manager Help</translation>
    </message>
    <message>
        <source>ｷｰﾜｰﾄﾞ を入力</source>
        <translation>Type a keyword</translation>
    </message>
    <message>
        <source>目次(&amp;C)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>戻る(&amp;B)</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>検索(&amp;S)：</source>
        <translation>&amp;Search:</translation>
    </message>
    <message>
        <source>&lt;h2&gt;ﾍﾙﾌﾟ ﾌｧｲﾙ が見つかりません。&lt;/h2&gt;&lt;p&gt;ﾍﾙﾌﾟ ﾌｧｲﾙ が移動されたか、削除された可能性があります。&lt;/p&gt;&lt;p&gt;%1&lt;/p&gt;</source>
        <translation>&lt;h2&gt;The help files cannot be found.&lt;/h2&gt;&lt;p&gt;They may have been moved or deleted.&lt;/p&gt;&lt;p&gt;%1&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>nolv::gui::InsertionTab</name>
    <message>
        <source>&amp;On</source>
        <translation>&amp;On</translation>
    </message>
    <message>
        <source>O&amp;ff</source>
        <translation>O&amp;ff</translation>
    </message>
    <message>
        <source>&amp;Type ：</source>
        <translation>&amp;Type:</translation>
    </message>
    <message>
        <source>EFX ：</source>
        <translation>EFX:</translation>
    </message>
    <message>
        <source>&amp;Parameter：</source>
        <translation>&amp;Parameter:</translation>
    </message>
    <message>
        <source>AssignPart</source>
        <translation>AssignPart</translation>
    </message>
    <message>
        <source>ﾊﾟﾗﾒｰﾀ の値</source>
        <translation>Parameter value</translation>
    </message>
</context>
<context>
    <name>nolv::gui::LinkStatus</name>
    <message>
        <source>MIDI 出力: なし</source>
        <translation>MIDI out: none</translation>
    </message>
    <message>
        <source>MIDI 出力: %1 を開いています…</source>
        <translation>MIDI out: opening %1…</translation>
    </message>
    <message>
        <source>MIDI 出力: %1</source>
        <translation>MIDI out: %1</translation>
    </message>
    <message>
        <source>MIDI 出力: %1 に届きません ─ %2 戻れば開き直します。</source>
        <translation>MIDI out: %1 cannot be reached ─ %2 It is opened again when it is back.</translation>
    </message>
    <message>
        <source> 値の変更は送信されません。</source>
        <translation> Value changes are not sent.</translation>
    </message>
    <message>
        <source> ／ MIDI 入力: %1 を開いています…</source>
        <translation> / MIDI in: opening %1…</translation>
    </message>
    <message>
        <source> ／ MIDI 入力: %1</source>
        <translation> / MIDI in: %1</translation>
    </message>
    <message>
        <source> ／ MIDI 入力: %1 から受け取れません ─ %2</source>
        <translation> / MIDI in: nothing can be received from %1 ─ %2</translation>
    </message>
</context>
<context>
    <name>nolv::gui::MainWindow</name>
    <message>
        <source>= No Data =</source>
        <translation>= No Data =</translation>
    </message>
    <message>
        <source>&amp;Insertion</source>
        <translation>&amp;Insertion</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>&amp;System</translation>
    </message>
    <message>
        <source>&amp;Calculate</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集（&amp;E）</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>ﾓｰﾄﾞ設定（&amp;M）</source>
        <translation>&amp;Mode</translation>
    </message>
    <message>
        <source>G&amp;M SystemOn</source>
        <translation>G&amp;M SystemOn</translation>
    </message>
    <message>
        <source>G&amp;S Reset</source>
        <translation>G&amp;S Reset</translation>
    </message>
    <message>
        <source>ｴﾌｪｸﾄ（&amp;E）</source>
        <translation>&amp;Effect</translation>
    </message>
    <message>
        <source>&amp;InsertionEffect</source>
        <translation>&amp;InsertionEffect</translation>
    </message>
    <message>
        <source>&amp;SystemEffect</source>
        <translation>&amp;SystemEffect</translation>
    </message>
    <message>
        <source>I&amp;nsertion Sub</source>
        <translation>I&amp;nsertion Sub</translation>
    </message>
    <message>
        <source>ｴﾌｪｸﾄ 設定</source>
        <translation>Effect Setup</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞ ｸﾘｱ（&amp;B）</source>
        <translation>Clear Clip&amp;board</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ 参照</source>
        <translation>Clipboard Contents</translation>
    </message>
    <message>
        <source>= NoData =</source>
        <translation>= No Data =</translation>
    </message>
    <message>
        <source>ﾒｯｾｰｼﾞ 解読（&amp;D）</source>
        <translation>&amp;Decode Messages</translation>
    </message>
    <message>
        <source>計算（&amp;C）</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>終了（&amp;X）</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ（&amp;O）</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>常に手前に表示する</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>ﾂｰﾙ の起動（&amp;T）</source>
        <translation>Start &amp;Tool</translation>
    </message>
    <message>
        <source>&amp;16進数変換ツール</source>
        <translation>&amp;Hex Converter</translation>
    </message>
    <message>
        <source>ｼｰｹﾝｻｰ</source>
        <translation>Sequencer</translation>
    </message>
    <message>
        <source>&amp;Korvex</source>
        <translation>&amp;Korvex</translation>
    </message>
    <message>
        <source>MIDI 出力先（&amp;M）…</source>
        <translation>&amp;MIDI Output…</translation>
    </message>
    <message>
        <source>値の変更を送信（&amp;S）</source>
        <translation>&amp;Send Value Changes</translation>
    </message>
    <message>
        <source>設定ﾌｧｲﾙ の削除</source>
        <translation>Delete Settings File</translation>
    </message>
    <message>
        <source>&amp;Language / 言語</source>
        <translation>&amp;Language / 言語</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ（&amp;H）</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>項目の表示（&amp;C）</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ検索（&amp;S）</source>
        <translation>&amp;Search Help</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報（&amp;V）</source>
        <translation>&amp;Version Information</translation>
    </message>
    <message>
        <source>言語は次回の起動から切り替わります。</source>
        <translation>The language changes the next time Nolv Manager starts.</translation>
    </message>
    <message>
        <source>OKﾎﾞﾀﾝ で設定を解除します。</source>
        <translation>Press OK to turn this off.</translation>
    </message>
    <message>
        <source>OKﾎﾞﾀﾝ で設定します。</source>
        <translation>Press OK to turn this on.</translation>
    </message>
    <message>
        <source>手前に表示</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>終了しますか？</source>
        <translation>Exit Nolv Manager?</translation>
    </message>
    <message>
        <source>See You !!</source>
        <translation>See You !!</translation>
    </message>
    <message>
        <source>音源から読み込み（&amp;R）</source>
        <translation>&amp;Read from Module</translation>
    </message>
    <message>
        <source>MIDI ﾓﾆﾀｰ（&amp;W）</source>
        <translation>MIDI Mo&amp;nitor</translation>
    </message>
    <message>
        <source>MIDI 入力元（&amp;I）…</source>
        <translation>MIDI &amp;Input…</translation>
    </message>
    <message>
        <source>I&amp;ns.Sub</source>
        <translation>I&amp;ns.Sub</translation>
    </message>
</context>
<context>
    <name>nolv::gui::MixPage</name>
    <message>
        <source>ﾚﾍﾞﾙ</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>ﾊﾟﾝ</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>ﾘﾊﾞｰﾌﾞ</source>
        <translation>Reverb</translation>
    </message>
    <message>
        <source>ｺｰﾗｽ</source>
        <translation>Chorus</translation>
    </message>
    <message>
        <source>ﾃﾞｨﾚｲ</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>ｱｻｲﾝ</source>
        <translation>Assign</translation>
    </message>
    <message>
        <source>EQ</source>
        <translation>EQ</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾛｰﾗｰ を割り当てる（&amp;L）…</source>
        <translation>&amp;Learn Controller…</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&amp;F）</source>
        <translation>&amp;Forget Controller</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&amp;F） (%1)</source>
        <translation>&amp;Forget Controller (%1)</translation>
    </message>
    <message>
        <source>%1 を音源の初期値に</source>
        <translation>Set %1 to the Module’s Defaults</translation>
    </message>
    <message>
        <source>%1 をすべて未設定に戻す</source>
        <translation>Clear All of %1</translation>
    </message>
    <message>
        <source>ﾐｯｸｽ</source>
        <translation>Mix</translation>
    </message>
</context>
<context>
    <name>nolv::gui::ModuleExchange</name>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>MIDI 出力先 が開いていません。ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 出力先…」で音源の入力を選んでください。</source>
        <translation>No MIDI output is open. Choose the module’s input with “MIDI Output…” in the Options menu.</translation>
    </message>
    <message>
        <source>MIDI 入力元 が開いていません。ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」で音源の出力を選んでください。</source>
        <translation>No MIDI input is open. Choose the module’s output with “MIDI Input…” in the Options menu.</translation>
    </message>
    <message>
        <source>読み込みの途中で MIDI ﾎﾟｰﾄ が使えなくなりました。</source>
        <translation>A MIDI port stopped working while reading.</translation>
    </message>
</context>
<context>
    <name>nolv::gui::ModuleRead</name>
    <message>
        <source>音源に問い合わせています…</source>
        <translation>Asking the module…</translation>
    </message>
    <message>
        <source>読み込みの返答</source>
        <translation>Replies while reading</translation>
    </message>
    <message>
        <source>読み込みには使いません: %1</source>
        <translation>Not used for reading: %1</translation>
    </message>
    <message>
        <source>音源に問い合わせています… %1 / %2</source>
        <translation>Asking the module… %1 / %2</translation>
    </message>
    <message>
        <source>音源から %1 項目を読み込みました。</source>
        <translation>%1 items were read from the module.</translation>
    </message>
    <message>
        <source>  …ほか %1 項目</source>
        <translation>  …and %1 more</translation>
    </message>
    <message>
        <source>使えない返答が %1 件ありました (MIDI ﾓﾆﾀｰ に表示されます)。</source>
        <translation>%1 replies could not be used (the MIDI Monitor shows them).</translation>
    </message>
    <message>
        <source>音源が応答しませんでした。何も変えていません。
MIDI 出力先、MIDI 入力元 と 音源の ﾃﾞﾊﾞｲｽ ID を確かめてください。</source>
        <translation>The module did not answer. Nothing was changed.
Check the MIDI output, the MIDI input and the module’s device ID.</translation>
    </message>
    <message>
        <source>何も変えていません。</source>
        <translation>Nothing was changed.</translation>
    </message>
    <message>
        <source>応答のなかった項目 (%1) は未設定です:</source>
        <translation>The items the module did not answer (%1) are not set:</translation>
    </message>
    <message>
        <source>設定にできない値が返ってきた項目 (%1) は未設定です:</source>
        <translation>The items the module answered with a value that cannot be set (%1) are not set:</translation>
    </message>
</context>
<context>
    <name>nolv::gui::MonitorWindow</name>
    <message>
        <source>MIDI ﾓﾆﾀｰ</source>
        <translation>MIDI Monitor</translation>
    </message>
    <message>
        <source>保存できる ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ ﾒｯｾｰｼﾞ がありません。</source>
        <translation>There are no System Exclusive messages to save.</translation>
    </message>
    <message>
        <source>ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.syx)</source>
        <translation>System Exclusive (*.syx)</translation>
    </message>
    <message>
        <source>ﾓﾆﾀｰ の保存</source>
        <translation>Save the Monitor</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ に保存できませんでした。
%1
%2</source>
        <translation>The file could not be saved.
%1
%2</translation>
    </message>
    <message>
        <source>MIDI 入力元 が選ばれていません (ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」)。</source>
        <translation>No MIDI input is chosen (“MIDI Input…” in the Options menu).</translation>
    </message>
    <message>
        <source>MIDI 入力元「%1」(%2) から受け取れません: %3</source>
        <translation>Nothing can be received from the MIDI input “%1” (%2): %3</translation>
    </message>
    <message>
        <source>MIDI 入力元「%1」(%2)</source>
        <translation>MIDI input “%1” (%2)</translation>
    </message>
    <message>
        <source>受信 %1 件、表示 %2 行 (最大 %3)</source>
        <translation>%1 received, %2 lines shown (at most %3)</translation>
    </message>
    <message>
        <source>、ｸﾛｯｸ/Active Sensing %1 件は非表示</source>
        <translation>, %1 Clock/Active Sensing hidden</translation>
    </message>
    <message>
        <source>、古い %1 行は削除</source>
        <translation>, %1 old lines dropped</translation>
    </message>
    <message>
        <source>、一時停止中の %1 件は非表示</source>
        <translation>, %1 hidden while paused</translation>
    </message>
    <message>
        <source>、取りこぼし %1 件</source>
        <translation>, %1 lost</translation>
    </message>
    <message>
        <source>一時停止（&amp;P）</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>ｸﾛｯｸ と Active Sensing も表示（&amp;A）</source>
        <translation>Show Clock and &amp;Active Sensing too</translation>
    </message>
    <message>
        <source>受信したﾒｯｾｰｼﾞ</source>
        <translation>Messages received</translation>
    </message>
    <message>
        <source>ｸﾘｱ（&amp;C）</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ（&amp;Y）</source>
        <translation>Cop&amp;y</translation>
    </message>
    <message>
        <source>保存 (.syx)（&amp;S）…</source>
        <translation>&amp;Save (.syx)…</translation>
    </message>
    <message>
        <source>閉じる（&amp;O）</source>
        <translation>Cl&amp;ose</translation>
    </message>
</context>
<context>
    <name>nolv::gui::PortChooser</name>
    <message>
        <source>(なし)</source>
        <translation>(None)</translation>
    </message>
    <message>
        <source>MIDI 出力先</source>
        <translation>MIDI Output</translation>
    </message>
    <message>
        <source>ﾎﾟｰﾄ</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>ｼｽﾃﾑ</source>
        <translation>System</translation>
    </message>
    <message>
        <source>再検索（&amp;R）</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>MIDI 入力元</source>
        <translation>MIDI Input</translation>
    </message>
    <message>
        <source>今は見つかりません。</source>
        <translation>Not there now.</translation>
    </message>
</context>
<context>
    <name>nolv::gui::ResultWindow</name>
    <message>
        <source>Clip</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｴｸｽｸﾙｰｼﾌﾞ･ﾒｯｾｰｼﾞ</source>
        <translation>Exclusive Message</translation>
    </message>
    <message>
        <source>ｴﾌｪｸﾄ・ﾀｲﾌﾟ</source>
        <translation>Effect Type</translation>
    </message>
    <message>
        <source>ｱｻｲﾝ・ﾊﾟｰﾄ</source>
        <translation>Assign Part</translation>
    </message>
    <message>
        <source>ﾊﾟﾗﾒｰﾀ</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>ｲﾝｻｰｼｮﾝ・ｴﾌｪｸﾄ</source>
        <translation>Insertion Effect</translation>
    </message>
    <message>
        <source>ｼｽﾃﾑ・ｴﾌｪｸﾄ</source>
        <translation>System Effect</translation>
    </message>
    <message>
        <source>Insertion Sub</source>
        <translation>Insertion Sub</translation>
    </message>
    <message>
        <source>ｴﾌｪｸﾄ 設定</source>
        <translation>Effect Setup</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞ にｺﾋﾟｰしました：</source>
        <translation>Copied to the clipboard: </translation>
    </message>
    <message>
        <source>Send &amp;All</source>
        <translation>Send &amp;All</translation>
    </message>
    <message>
        <source>保存（&amp;S）…</source>
        <translation>&amp;Save…</translation>
    </message>
</context>
<context>
    <name>nolv::gui::RowsTable</name>
    <message>
        <source>未設定に戻す</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾛｰﾗｰ を割り当てる（&amp;L）…</source>
        <translation>&amp;Learn Controller…</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&amp;F）</source>
        <translation>&amp;Forget Controller</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&amp;F） (%1)</source>
        <translation>&amp;Forget Controller (%1)</translation>
    </message>
    <message>
        <source>既定値に戻す（&amp;D）</source>
        <translation>Return to &amp;Default</translation>
    </message>
    <message>
        <source>未設定</source>
        <translation>untouched</translation>
    </message>
</context>
<context>
    <name>nolv::gui::SettingHistory</name>
    <message>
        <source>A/B の切り替え</source>
        <translation>Switch A/B</translation>
    </message>
    <message>
        <source>A を B にｺﾋﾟｰ</source>
        <translation>Copy A to B</translation>
    </message>
    <message>
        <source>B を A にｺﾋﾟｰ</source>
        <translation>Copy B to A</translation>
    </message>
</context>
<context>
    <name>nolv::gui::SettingWindow</name>
    <message>
        <source>ｴﾌｪｸﾄ 設定</source>
        <translation>Effect Setup</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>EFX Send Level to Reverb</source>
        <translation>EFX Send Level to Reverb</translation>
    </message>
    <message>
        <source>EFX Send Level to Chorus</source>
        <translation>EFX Send Level to Chorus</translation>
    </message>
    <message>
        <source>EFX Send Level to Delay</source>
        <translation>EFX Send Level to Delay</translation>
    </message>
    <message>
        <source>EFX Control Source 1</source>
        <translation>EFX Control Source 1</translation>
    </message>
    <message>
        <source>EFX Control Depth 1</source>
        <translation>EFX Control Depth 1</translation>
    </message>
    <message>
        <source>EFX Control Source 2</source>
        <translation>EFX Control Source 2</translation>
    </message>
    <message>
        <source>EFX Control Depth 2</source>
        <translation>EFX Control Depth 2</translation>
    </message>
    <message>
        <source>EFX Send EQ Switch</source>
        <translation>EFX Send EQ Switch</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞ から</source>
        <translation>From Clipboard</translation>
    </message>
    <message>
        <source>すべて未設定</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>&amp;Calculate</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>EQ ﾊﾟｰﾄ</source>
        <translation>EQ Part</translation>
    </message>
    <message>
        <source>ｱｻｲﾝ・ﾊﾟｰﾄ</source>
        <translation>Assign Part</translation>
    </message>
    <message>
        <source>Part </source>
        <translation>Part </translation>
    </message>
    <message>
        <source>&amp;Macro</source>
        <translation>&amp;Macro</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>MIDI ﾌｧｲﾙ, ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.mid *.midi *.syx);;すべてのﾌｧｲﾙ (*)</source>
        <translation>MIDI Files, System Exclusive (*.mid *.midi *.syx);;All Files (*)</translation>
    </message>
    <message>
        <source>16 MiB より大きいﾌｧｲﾙ は読み込めません。</source>
        <translation>Files larger than 16 MiB cannot be read.</translation>
    </message>
    <message>
        <source>「%1」を読み込めません。
%2</source>
        <translation>“%1” cannot be read.
%2</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞ</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>「%1」に ﾒｯｾｰｼﾞ がありません。</source>
        <translation>“%1” holds no messages.</translation>
    </message>
    <message>
        <source>
… (%1 件)</source>
        <translation>
… (%1 in all)</translation>
    </message>
    <message>
        <source>「%1」の %2 件のﾒｯｾｰｼﾞ のうち %3 件を使いました。使えなかったﾒｯｾｰｼﾞ:%4</source>
        <translation>%3 of the %2 messages in “%1” were used. Messages not used:%4</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ「%1」を読み込めません。</source>
        <translation>The preset “%1” cannot be loaded.</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ の名前:</source>
        <translation>Preset name:</translation>
    </message>
    <message>
        <source>「%1」は ﾌﾟﾘｾｯﾄ の名前にできません。</source>
        <translation>“%1” cannot be a preset name.</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ「%1」を置き換えますか？</source>
        <translation>Replace the preset “%1”?</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ「%1」を保存できません。</source>
        <translation>The preset “%1” cannot be saved.</translation>
    </message>
    <message>
        <source>名前の変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>新しい名前:</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ「%1」の名前を変えられません。</source>
        <translation>The preset “%1” cannot be renamed.</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ「%1」を削除しますか？</source>
        <translation>Delete the preset “%1”?</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ「%1」を削除できません。</source>
        <translation>The preset “%1” cannot be deleted.</translation>
    </message>
    <message>
        <source>音源から読み込み</source>
        <translation>Read from Module</translation>
    </message>
    <message>
        <source>「%1」には保存できません。
%2</source>
        <translation>“%1” cannot be saved.
%2</translation>
    </message>
    <message>
        <source>「%1」は開いた後で変更されています。上書きしますか？</source>
        <translation>“%1” has been changed since it was opened. Overwrite it?</translation>
    </message>
    <message>
        <source>「%1」には最初の音符の前に ｾｯﾄｱｯﾌﾟ を置く時間がありません。
先頭に 1 小節（%2 ﾃｨｯｸ）を挿入し、曲のほかのｲﾍﾞﾝﾄ をすべて 1 小節後ろにずらしますか？</source>
        <translation>“%1” has no time for the setup before its first note.
Insert one bar (%2 ticks) at the start, moving every other event of the song one bar later?</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ に保存できませんでした。
%1
%2</source>
        <translation>The file could not be saved.
%1
%2</translation>
    </message>
    <message>
        <source>通常のﾌｧｲﾙ ではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>「%1」を開く</source>
        <translation>Open “%1”</translation>
    </message>
    <message>
        <source>&amp;A/B</source>
        <translation>&amp;A/B</translation>
    </message>
    <message>
        <source>A/B の切り替え</source>
        <translation>Switch A/B</translation>
    </message>
    <message>
        <source>表示中の版</source>
        <translation>Version shown</translation>
    </message>
    <message>
        <source>編集（&amp;E）</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>元に戻す（&amp;U）: %1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>元に戻す（&amp;U）</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し（&amp;R）: %1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>やり直し（&amp;R）</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>A を B にｺﾋﾟｰ</source>
        <translation>Copy A to B</translation>
    </message>
    <message>
        <source>B を A にｺﾋﾟｰ</source>
        <translation>Copy B to A</translation>
    </message>
    <message>
        <source>「%1」の変更</source>
        <translation>Change “%1”</translation>
    </message>
    <message>
        <source>「%1」を未設定に戻す</source>
        <translation>Clear “%1”</translation>
    </message>
    <message>
        <source>表示中: %1</source>
        <translation>Showing: %1</translation>
    </message>
    <message>
        <source>ﾀｲﾌﾟ の選択</source>
        <translation>Choose Type</translation>
    </message>
    <message>
        <source>先頭に GS Reset</source>
        <translation>GS Reset First</translation>
    </message>
    <message>
        <source>ﾌﾟﾘｾｯﾄ「%1」の読み込み</source>
        <translation>Load Preset “%1”</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾛｰﾗｰ の割り当て（&amp;K）</source>
        <translation>C&amp;ontrollers</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾛｰﾗｰ の割り当てを取り消す</source>
        <translation>Stop Learning Controller</translation>
    </message>
    <message>
        <source>Ch %1 CC %2</source>
        <translation>Ch %1 CC %2</translation>
    </message>
    <message>
        <source>「%1」に割り当てるつまみを回してください（Esc で取り消し）</source>
        <translation>Turn a knob for “%1” (Esc: stop)</translation>
    </message>
    <message>
        <source>解除: 「%1」 ← %2</source>
        <translation>Forget: “%1” ← %2</translation>
    </message>
    <message>
        <source>（割り当てなし）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>すべて解除</source>
        <translation>Forget All</translation>
    </message>
    <message>
        <source>MIDI 入力元 が開いていません。
ｺﾝﾄﾛｰﾗｰ を割り当てるには、ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」でつまみのある機器を選んでください。</source>
        <translation>No MIDI input is open.
To learn a controller, choose the device with the knob with “MIDI Input…” in the Options menu.</translation>
    </message>
    <message>
        <source>%1 を音源の初期値に</source>
        <translation>Set %1 to the Module’s Defaults</translation>
    </message>
    <message>
        <source>%1 をすべて未設定に戻す</source>
        <translation>Clear All of %1</translation>
    </message>
    <message>
        <source>既定値と違うものだけ</source>
        <translation>Only what differs</translation>
    </message>
    <message>
        <source>%1 (既定)</source>
        <translation>%1 (default)</translation>
    </message>
    <message>
        <source>先頭に &amp;GS Reset</source>
        <translation>&amp;GS Reset First</translation>
    </message>
    <message>
        <source>曲に保存（&amp;I）</source>
        <translation>Save &amp;into Song</translation>
    </message>
    <message>
        <source>&amp;1 Insertion</source>
        <translation>&amp;1 Insertion</translation>
    </message>
    <message>
        <source>&amp;2 Ins.Sub</source>
        <translation>&amp;2 Ins.Sub</translation>
    </message>
    <message>
        <source>&amp;3 Part</source>
        <translation>&amp;3 Part</translation>
    </message>
    <message>
        <source>&amp;4 ﾐｯｸｽ</source>
        <translation>&amp;4 Mix</translation>
    </message>
    <message>
        <source>&amp;5 Reverb</source>
        <translation>&amp;5 Reverb</translation>
    </message>
    <message>
        <source>&amp;6 Chorus</source>
        <translation>&amp;6 Chorus</translation>
    </message>
    <message>
        <source>&amp;7 Delay</source>
        <translation>&amp;7 Delay</translation>
    </message>
    <message>
        <source>&amp;8 EQ</source>
        <translation>&amp;8 EQ</translation>
    </message>
    <message>
        <source>開く（&amp;O）…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞ から（&amp;B）</source>
        <translation>From Clip&amp;board</translation>
    </message>
    <message>
        <source>音源から読み込み（&amp;U）</source>
        <translation>Read from Mod&amp;ule</translation>
    </message>
    <message>
        <source>すべて未設定（&amp;R）</source>
        <translation>Clea&amp;r All</translation>
    </message>
    <message>
        <source>閉じる（&amp;S）</source>
        <translation>Clo&amp;se</translation>
    </message>
    <message>
        <source>EFX T&amp;ype</source>
        <translation>EFX T&amp;ype</translation>
    </message>
    <message>
        <source>ｶﾃｺﾞﾘ</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>ｲﾝｻｰｼｮﾝ のﾊﾟﾗﾒｰﾀ</source>
        <translation>Insertion parameters</translation>
    </message>
    <message>
        <source>読み込み（&amp;D）</source>
        <translation>Loa&amp;d</translation>
    </message>
    <message>
        <source>名前を付けて保存（&amp;V）…</source>
        <translation>Sa&amp;ve As…</translation>
    </message>
    <message>
        <source>名前の変更（&amp;N）…</source>
        <translation>Re&amp;name…</translation>
    </message>
    <message>
        <source>削除（&amp;T）</source>
        <translation>Dele&amp;te</translation>
    </message>
    <message>
        <source>ﾀｲﾌﾟ の既定値と同じ ﾊﾟﾗﾒｰﾀ を計算と曲から省きます (ﾀｲﾌﾟ のﾒｯｾｰｼﾞがそれを設定します)。既定値は 編集 ﾒﾆｭｰ の「音源の既定値を読み込む…」(または nolv-cli defaults learn) で音源から読み込みます。</source>
        <translation>Leaves the parameters equal to their type&apos;s default out of Calculate and the song (the type&apos;s message sets them). The defaults are learned from the module with “Learn Defaults from Module…” in the Edit menu (or nolv-cli defaults learn).</translation>
    </message>
    <message>
        <source>音源の既定値を読み込む（&amp;D）…</source>
        <translation>Learn &amp;Defaults from Module…</translation>
    </message>
    <message>
        <source>既定値と違うものだけ: ﾀｲﾌﾟ の既定値と同じ ﾊﾟﾗﾒｰﾀ %1 個を省きました。</source>
        <translation>Only what differs: left out %1 parameters equal to their type&apos;s default.</translation>
    </message>
</context>
<context>
    <name>nolv::gui::SettingsFile</name>
    <message>
        <source>ﾌｫﾙﾀﾞ を調べられません。</source>
        <translation>The folder cannot be examined.</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞ の持ち主が別のﾕｰｻﾞｰ です。</source>
        <translation>The folder belongs to another user.</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞ に他のﾕｰｻﾞｰ も書き込めます。</source>
        <translation>Other users can write to the folder.</translation>
    </message>
    <message>
        <source>通常のﾌｧｲﾙ ではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ の持ち主が別のﾕｰｻﾞｰ です。</source>
        <translation>The file belongs to another user.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ に他のﾕｰｻﾞｰ も書き込めます。</source>
        <translation>Other users can write to the file.</translation>
    </message>
    <message>
        <source>作業ﾌｫﾙﾀﾞ の設定ﾌｧｲﾙ は使いません。
%1
%2
設定は次のﾌｧｲﾙ に保存します。
%3</source>
        <translation>The settings file in the working folder is not used.
%1
%2
Settings are kept in this file:
%3</translation>
    </message>
    <message>
        <source>設定ﾌｧｲﾙ に書き込めませんでした。
</source>
        <translation>The settings file could not be written.
</translation>
    </message>
    <message>
        <source>
設定ﾌｧｲﾙ が 1 MiB を超えるため、何も変更していません。</source>
        <translation>
The settings file is larger than 1 MiB, so nothing was changed.</translation>
    </message>
</context>
<context>
    <name>nolv::gui::SheetFile</name>
    <message>
        <source>ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.syx)</source>
        <translation>System Exclusive (*.syx)</translation>
    </message>
    <message>
        <source>Standard MIDI File (*.mid)</source>
        <translation>Standard MIDI File (*.mid)</translation>
    </message>
    <message>
        <source>Standard MIDI File (.mid)</source>
        <translation>Standard MIDI File (.mid)</translation>
    </message>
    <message>
        <source>分解能（ﾃｨｯｸ/四分音符）:</source>
        <translation>Ticks per quarter note:</translation>
    </message>
    <message>
        <source>最初のﾒｯｾｰｼﾞ の位置（ﾃｨｯｸ）:</source>
        <translation>First message at tick:</translation>
    </message>
    <message>
        <source>保存するﾒｯｾｰｼﾞ がありません。</source>
        <translation>There are no messages to save.</translation>
    </message>
    <message>
        <source>ﾒｯｾｰｼﾞ の保存</source>
        <translation>Save Messages</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ に保存できませんでした。
%1
%2</source>
        <translation>The file could not be saved.
%1
%2</translation>
    </message>
    <message>
        <source>ﾊﾟｰﾄ のﾐｯｸｽ をｺﾝﾄﾛｰﾗｰ で（ﾎﾟｰﾄ A: CC7/10/91/93/94）</source>
        <translation>Part mix as controllers (port A: CC7/10/91/93/94)</translation>
    </message>
    <message>
        <source>ﾎﾟｰﾄ B のﾊﾟｰﾄ には自分の MIDI ﾁｬﾝﾈﾙ がないので、そのﾐｯｸｽ はｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ のまま保存しました。</source>
        <translation>The parts of port B have no MIDI channel of their own on one port, so their mix was saved as system-exclusive messages.</translation>
    </message>
</context>
<context>
    <name>nolv::gui::SongPlayback</name>
    <message>
        <source>MIDI 出力先「%1」(%2) に届かないため、演奏を止めました ─ %3</source>
        <translation>The song was stopped: the MIDI output “%1” (%2) cannot be reached ─ %3</translation>
    </message>
    <message>
        <source>MIDI 出力先が閉じられたため、演奏を止めました。</source>
        <translation>The song was stopped: the MIDI output was closed.</translation>
    </message>
</context>
<context>
    <name>nolv::gui::SongTransport</name>
    <message>
        <source>曲の再生</source>
        <translation>Song Playback</translation>
    </message>
    <message>
        <source>開始小節（&amp;F）</source>
        <translation>&amp;From bar</translation>
    </message>
    <message>
        <source>開始小節</source>
        <translation>From bar</translation>
    </message>
    <message>
        <source>ﾙｰﾌﾟ（&amp;L）</source>
        <translation>&amp;Loop</translation>
    </message>
    <message>
        <source>ﾙｰﾌﾟ の最初の小節</source>
        <translation>First bar of the loop</translation>
    </message>
    <message>
        <source>ﾙｰﾌﾟ の最後の小節</source>
        <translation>Last bar of the loop</translation>
    </message>
    <message>
        <source>ﾙｰﾌﾟ</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>再生位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>再生の状態</source>
        <translation>Playback status</translation>
    </message>
    <message>
        <source>停止（&amp;P）</source>
        <translation>Sto&amp;p</translation>
    </message>
    <message>
        <source>再生（&amp;P）</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>nolv::gui::SubTab</name>
    <message>
        <source>EFX Send Level to</source>
        <translation>EFX Send Level to</translation>
    </message>
    <message>
        <source>EFX CONTROL</source>
        <translation>EFX CONTROL</translation>
    </message>
    <message>
        <source>SOURCE</source>
        <translation>SOURCE</translation>
    </message>
    <message>
        <source>DEPTH</source>
        <translation>DEPTH</translation>
    </message>
    <message>
        <source>EFX Send EQ Switch</source>
        <translation>EFX Send EQ Switch</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>EFX Send Level</source>
        <translation>EFX Send Level</translation>
    </message>
</context>
<context>
    <name>nolv::gui::SystemTab</name>
    <message>
        <source>EffectType</source>
        <translation>EffectType</translation>
    </message>
    <message>
        <source>EQ：On/Off</source>
        <translation>EQ: On/Off</translation>
    </message>
    <message>
        <source>ﾊﾟﾗﾒｰﾀ の値</source>
        <translation>Parameter value</translation>
    </message>
</context>
<context>
    <name>nolv::gui::ToolChooser</name>
    <message>
        <source>ｼｰｹﾝｻｰ を選択してください。</source>
        <translation>Choose your sequencer.</translation>
    </message>
    <message>
        <source>参照…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>ｿﾌﾄｳｪｱ の名前：</source>
        <translation>Program name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ﾂｰﾙ の設定</source>
        <translation>Tool Setup</translation>
    </message>
    <message>
        <source>デバイスが準備されていません。</source>
        <translation>The drive is not ready.</translation>
    </message>
    <message>
        <source>Korvex を選択してください。</source>
        <translation>Choose Korvex.</translation>
    </message>
    <message>
        <source>ｿﾌﾄの名前を入力してください。</source>
        <translation>Enter the program&apos;s name.</translation>
    </message>
    <message>
        <source>ｿﾌﾄの名前 に改行は使えません。</source>
        <translation>The program&apos;s name cannot contain a line break.</translation>
    </message>
    <message>
        <source>この ﾌｧｲﾙ の場所は設定ﾌｧｲﾙ に保存できません。
</source>
        <translation>This file&apos;s path cannot be kept in the settings file.
</translation>
    </message>
</context>
<context>
    <name>nolv::gui::ToolsController</name>
    <message>
        <source>作業ﾌｫﾙﾀﾞ の 16進数変換ツール は使いません。
%1
%2</source>
        <translation>The hex converter in the working folder is not used.
%1
%2</translation>
    </message>
    <message>
        <source>ｼｰｹﾝｻｰ</source>
        <translation>Sequencer</translation>
    </message>
    <message>
        <source>Korvex が見つかりません。</source>
        <translation>Korvex cannot be found.</translation>
    </message>
    <message>
        <source>ｼｰｹﾝｻｰ が見つかりません。</source>
        <translation>The sequencer cannot be found.</translation>
    </message>
    <message>
        <source>
ﾌｧｲﾙ が移動されたか、削除された可能性があります。</source>
        <translation>
The file may have been moved or deleted.</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｸﾞﾗﾑ を起動できませんでした。
</source>
        <translation>The program could not be started.
</translation>
    </message>
    <message>
        <source>Korvex を選択してください。</source>
        <translation>Choose Korvex.</translation>
    </message>
    <message>
        <source>ｼｰｹﾝｻｰ を選択してください。</source>
        <translation>Choose your sequencer.</translation>
    </message>
    <message>
        <source>設定ﾌｧｲﾙを削除します。
よろしいですか？</source>
        <translation>The settings file will be deleted.
Are you sure?</translation>
    </message>
    <message>
        <source>設定ﾌｧｲﾙ を削除できませんでした。
</source>
        <translation>The settings file could not be deleted.
</translation>
    </message>
</context>
<context>
    <name>nolv::gui::VersionBox</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ 情報</source>
        <translation>Version Information</translation>
    </message>
</context>
<context>
    <name>nolv::midi</name>
    <message>
        <source>ALSA ｼｰｹﾝｻｰ の ﾃﾞﾊﾞｲｽ (/dev/snd/seq) がありません。</source>
        <translation>There is no ALSA sequencer device (/dev/snd/seq).</translation>
    </message>
    <message>
        <source>JACK ｻｰﾊﾞｰ が動いていません。</source>
        <translation>No JACK server is running.</translation>
    </message>
    <message>
        <source>ﾎﾟｰﾄ が見つかりません。</source>
        <translation>The port is not there.</translation>
    </message>
    <message>
        <source>JACK ｻｰﾊﾞｰ</source>
        <translation>The JACK server</translation>
    </message>
    <message>
        <source>ALSA ｼｰｹﾝｻｰ</source>
        <translation>The ALSA sequencer</translation>
    </message>
    <message>
        <source>%1 が %2 秒以内に応答しませんでした。</source>
        <translation>%1 did not answer within %2 seconds.</translation>
    </message>
    <message>
        <source>ﾎﾟｰﾄ を開けませんでした (%1)</source>
        <translation>The port could not be opened (%1)</translation>
    </message>
    <message>
        <source>送信に失敗しました (%1)</source>
        <translation>Sending failed (%1)</translation>
    </message>
    <message>
        <source>MIDI ﾓｼﾞｭｰﾙ を読み込めません (%1)。</source>
        <translation>MIDI support could not be loaded (%1).</translation>
    </message>
    <message>
        <source>を開けません</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>に送信できません</source>
        <translation>takes no messages</translation>
    </message>
    <message>
        <source>MIDI 出力先「%1」(%2) %3。
%4</source>
        <translation>The MIDI output “%1” (%2) %3.
%4</translation>
    </message>
    <message>
        <source>MIDI 出力先 が選ばれていません。</source>
        <translation>No MIDI output is chosen.</translation>
    </message>
</context>
</TS>
