// The page's own words, in each of its languages, and the language chosen.
// The words it shares with the report (the headings of the tables) are the
// report's, asked of the core (sharedWords).

const WORDS = {
  en: {
    workbench: 'workbench', open: 'Open…', examples: 'Examples…', new: 'New', undo: 'Undo',
    redo: 'Redo', save: 'Save:', print: 'Print', tables: 'Tables', structure: 'Structure',
    deformed: 'Deformed', moment: 'M', shear: 'V', axial: 'N', reactions: 'Reactions',
   
    console: 'Console', drop: 'Drop input.dat or a model file to open it', titles: 'Titles',
    generate: 'Generate…', generatorHeading: 'A regular frame: bays and storeys', bays: 'Bays', storeys: 'Storeys',
    spans: 'Spans (m)', heights: 'Storey heights (m)', listHint: 'One value for all, or one for each from the left (from the base), separated by commas',
    base: 'Base', baseFixed: 'fixed', basePinned: 'pinned', columns: 'Columns', beams: 'Beams',
    beamLoad: (u) => `Uniform load on every beam (${u.lineLoad}, downwards)`,
    floorLoad: (u) => `Lateral force at each floor (${u.force}, at the left)`,
    generateOk: 'Replace the model', cancel: 'Cancel', generatedTitle: (b, s) => `${b} bay${b === 1 ? '' : 's'} x ${s} storey${s === 1 ? '' : 's'}`,
    generatorAsModel: 'input.dat holds at most 100 nodes and 100 members: this frame opens as a model file.',
    generatedModelName: 'frame.json',
    generatorRefused: 'This frame cannot be made:',
    duplicate: 'Duplicate the row below it', fillDown: 'Fill down: the focused field\'s value into the rows below (Ctrl+D)',
    pasteBeyond: (n) => `the paste ends beyond the ${n} rows this table can hold`,
    pasteCell: (row, column, reason) => `pasted row ${row}, ${column}: ${reason}`,
    nodalTitle: 'Nodal loads title', memberTitle: 'Member loads title',
    nodalLoads: 'Nodal loads', memberLoads: 'Member loads', add: 'Add',
    remove: 'Remove', node: 'node', member: 'member', direction: 'dir.', value: (u) => `value (${u.force}, ${u.moment})`,
    fixU: 'u', fixV: 'v', fixR: 'r', area: 'A (m²)', inertia: 'I (m⁴)', modulus: (u) => `E (${u.stress})`,
    w: (u) => `w (${u.lineLoad})`, analysis: 'analysis', drawing: 'drawing', painted: 'on screen', ms: 'ms', refused: 'planeframe refused this model',
    unstable: 'Unstable structure: drawn with the freedom that has no stiffness marked',
    unsaved: 'The model has changes that are not saved as input.dat. Drop them?',
    notInteger: 'an integer is needed here', notReal: 'a number is needed here (e.g. 2.5 or 2.1E+07)',
    tooLong: (w) => `at most ${w} characters fit in this field`,
    tooLarge: 'beyond the integers the program holds',
    titleTooLong: 'a title holds at most 30 bytes (15 Japanese characters)',
    notEncodable: 'a character that Shift_JIS cannot write',
    unreadable: 'The lines from here on do not form the model: edit them as text.',
    atPoint: (m, x, l) => `member ${m}, x = ${x} m from end i (L = ${l} m)`,
    newFrame: 'new frame', pointAt: 'Point at a member to read M, V and N there; click it for its own diagrams.',
    line: 'line', noResults: 'No results: planeframe refused the model.',
    outsideField: (columns) => `${columns.length > 1 ? 'characters in columns' : 'the character in column'} ${columns.join(', ')} (marked) would leave their field and change what is read: the line is not taken until they fit (make room before them, or remove them)`,
    notText: (name) => `“${name}” is not a text file like input.dat (it holds zero bytes): it was not opened.`,
    noOutput: 'planeframe refused this model before writing output.dat: there is nothing to save',
    zoomIn: '+', zoomOut: '−', fit: 'Fit', labelsGoverning: 'Governing values', labelsAll: 'All values', labelsNone: 'No values',
    numbers: 'Numbers', close: 'Close',
    directionHint: '1 x, 2 y, 3 moment', restraintHint: '1 fixed, 0 free',
    kept: 'The drawing shows the last model that ran.', nodeCount: 'nodes', memberCount: 'members',
    otherKept: (name, time) => `Also kept in this browser: “${name}”, edited in another tab (${time}), with changes not saved as input.dat.`,
    openOther: 'Open it', discard: 'Discard', dismiss: 'Dismiss',
    tooLargeToKeep: (size) => `This model (${size}) is too large for this browser's storage: it is not kept, and a reload will not bring it back. Save it as input.dat.`,
    notKept: (size) => `This browser refused to keep this model (${size}): a reload will not bring it back. Save it as input.dat.`,
    unkept: (name, size) => `“${name}” (${size}), the model edited here last, was too large to keep in this browser and is not shown.`,
    startFailed: (reason) => `The model kept in this browser could not be opened (${reason}); an example is shown. The kept model stays until this one is changed.`,
    // The model file.
    modelFile: 'model file', loads: 'Loads', newModel: 'New model', newModelName: 'new model.json',
    convertModel: 'Convert to model file', notConverted: 'This input.dat cannot become a model file:',
    mechanismAt: (n, f) => `A mechanism: the freedom ${f} of node ${n} has no stiffness`,
    modelRefused: 'planeframe refused this model file',
    inputDatCannot: 'input.dat cannot hold this model, and nothing was saved:',
    notJson: 'The text is not a JSON object yet: finish it in the text view, or undo.',
    place_nodes: 'node', place_members: 'member', place_materials: 'material', place_sections: 'section',
    place_loadCases: 'load case', place_nodalLoads: 'nodal load', place_memberLoads: 'member load',
    place_temperatureLoads: 'temperature load', place_settlements: 'settlement',
    place_combinations: 'combination', place_envelopes: 'envelope',
    resultsOf: 'Results of', loadCasesGroup: 'Load cases', combinationsGroup: 'Combinations', envelopesGroup: 'Envelopes',
    combination: 'combination', caseOf: (n) => `Load case ${n}`, combinationOf: (n) => `Combination ${n}`,
    envelopeOf: (n) => `Envelope ${n}`,
    modelTitle: 'Title', fileUnits: 'Units of the file',
    supportHint: 'u, v, r: free, fixed or a spring (stiffness beside it), in the support\'s axes, turned counterclockwise by its angle (an inclined roller)',
    angle: 'angle', materials: 'Materials', sections: 'Sections', name: 'name', unitWeight: 'unit weight',
    depth: 'depth', sectionColumn: 'section', materialColumn: 'material', hingeI: 'hinge at i', hingeJ: 'hinge at j', hingeIShort: 'hinge i', hingeJShort: 'hinge j',
    unitWeightShort: 'γ',
    free: 'free', fixed: 'fixed', spring: 'spring',
    pointLoad: 'point force', pointMoment: 'point moment', uniformLoad: 'uniform', trapezoidalLoad: 'linear',
    loadCases: 'Load cases', loadCase: 'load case', kind: 'kind', selfWeight: 'self-weight ×',
    kind_dead: 'dead', kind_live: 'live', kind_snow: 'snow', kind_wind: 'wind', kind_seismic: 'seismic', kind_other: 'other',
    loadShape: 'load', loadValue: 'value', at: 'at', from: 'from', to: 'to', projected: 'projected',
    temperatureLoads: 'Temperature', uniformChange: 'uniform', gradient: 'gradient', settlements: 'Settlements',
    combinations: 'Combinations', envelopes: 'Envelopes',
    dir_globalX: 'global x', dir_globalY: 'global y', dir_localX: 'member x', dir_localY: 'member y',
  },
  ja: {
    workbench: 'ワークベンチ', open: '開く…', examples: '例題…', new: '新規', undo: '元に戻す',
    redo: 'やり直し', save: '保存:', print: '印刷', tables: '表', structure: '構造',
    deformed: '変形図', moment: 'M図', shear: 'Q図', axial: 'N図', reactions: '反力',
   
    console: 'コンソール', drop: 'input.dat かモデルファイルをドロップして開く', titles: '表題',
    generate: '生成…', generatorHeading: '整形ラーメン: スパン数と層数', bays: 'スパン数', storeys: '層数',
    spans: 'スパン (m)', heights: '階高 (m)', listHint: '全体に 1 つ、または左から (下から) 1 つずつ、カンマ区切りで',
    base: '柱脚', baseFixed: '固定', basePinned: 'ピン', columns: '柱', beams: '梁',
    beamLoad: (u) => `全梁の等分布荷重 (${u.lineLoad}, 下向き)`,
    floorLoad: (u) => `各階の水平力 (${u.force}, 左端)`,
    generateOk: 'モデルを置き換える', cancel: 'キャンセル', generatedTitle: (b, s) => `${b}スパン${s}層ラーメン`,
    generatorAsModel: 'input.dat は節点 100・部材 100 までです: この骨組はモデルファイルとして開きます。',
    generatedModelName: '骨組.json',
    generatorRefused: 'この骨組は作れません:',
    duplicate: '行を複製して下に挿入', fillDown: '下へコピー: フォーカスした欄の値を下の行へ (Ctrl+D)',
    pasteBeyond: (n) => `貼り付けがこの表の ${n} 行を超えます`,
    pasteCell: (row, column, reason) => `貼り付けの ${row} 行目, ${column}: ${reason}`,
    nodalTitle: '節点荷重の表題', memberTitle: '部材荷重の表題',
    nodalLoads: '節点荷重', memberLoads: '部材荷重', add: '追加',
    remove: '削除', node: '節点', member: '部材', direction: '方向', value: (u) => `値 (${u.force}, ${u.moment})`,
    fixU: 'u', fixV: 'v', fixR: 'r', area: 'A (m²)', inertia: 'I (m⁴)', modulus: (u) => `E (${u.stress})`,
    w: (u) => `w (${u.lineLoad})`, analysis: '解析', drawing: '描画', painted: '表示まで', ms: 'ms', refused: 'planeframe はこのモデルを受け付けません',
    unstable: '不安定構造: 剛性のない自由度を印で示します',
    unsaved: 'input.dat に保存していない変更があります。破棄しますか?',
    notInteger: '整数を入力してください', notReal: '数値を入力してください (例 2.5, 2.1E+07)',
    tooLong: (w) => `この欄には ${w} 文字までしか入りません`,
    tooLarge: 'プログラムが扱える整数を超えています',
    titleTooLong: '表題は 30 バイト (全角 15 文字) までです',
    notEncodable: 'Shift_JIS で書けない文字です',
    unreadable: 'ここから先の行はモデルになっていません: テキストで編集してください。',
    atPoint: (m, x, l) => `部材 ${m}, i 端から x = ${x} m (L = ${l} m)`,
    newFrame: '新しい骨組', pointAt: '部材を指すと、その位置の M, Q, N を示します。クリックでその部材の図を開きます。',
    line: '行', noResults: '結果なし: planeframe がモデルを受け付けませんでした。',
    outsideField: (columns) => `${columns.join(', ')} 桁目の文字 (印) は欄からはみ出し、読まれる値が変わります: 収まるまでこの行は取り込みません (前を詰めるか、削除してください)`,
    notText: (name) => `「${name}」は input.dat のようなテキストファイルではありません (0 のバイトを含みます)。開きませんでした。`,
    noOutput: 'planeframe は output.dat を書く前にこのモデルを受け付けませんでした。保存するものはありません',
    zoomIn: '+', zoomOut: '−', fit: '全体', labelsGoverning: '主な値', labelsAll: 'すべての値', labelsNone: '値なし',
    numbers: '番号', close: '閉じる',
    directionHint: '1 x, 2 y, 3 モーメント', restraintHint: '1 固定, 0 自由',
    kept: '図は最後に解析できたモデルのものです。', nodeCount: '節点', memberCount: '部材',
    otherKept: (name, time) => `このブラウザには、別のタブで編集した「${name}」(${time}) も保存されています。input.dat に保存していない変更があります。`,
    openOther: '開く', discard: '破棄', dismiss: '閉じる',
    tooLargeToKeep: (size) => `このモデル (${size}) はブラウザの保存領域に入りきらないため保存されていません。再読み込みすると失われます。input.dat に保存してください。`,
    notKept: (size) => `ブラウザがこのモデル (${size}) の保存を拒否しました。再読み込みすると失われます。input.dat に保存してください。`,
    unkept: (name, size) => `最後に編集した「${name}」(${size}) は大きすぎてブラウザに保存できなかったため、表示していません。`,
    startFailed: (reason) => `ブラウザに保存されたモデルを開けませんでした (${reason})。例題を表示しています。保存されたモデルは、このモデルを変更するまで残ります。`,
    // モデルファイル
    modelFile: 'モデルファイル', loads: '荷重', newModel: '新規モデル', newModelName: '新しいモデル.json',
    convertModel: 'モデルファイルに変換', notConverted: 'この input.dat はモデルファイルにできません:',
    mechanismAt: (n, f) => `不安定構造: 節点 ${n} の ${f} に剛性がありません`,
    modelRefused: 'planeframe はこのモデルファイルを受け付けません',
    inputDatCannot: 'input.dat にはこのモデルを書けません。保存しませんでした:',
    notJson: 'テキストがまだ JSON のオブジェクトになっていません: テキストで仕上げるか、元に戻してください。',
    place_nodes: '節点', place_members: '部材', place_materials: '材料', place_sections: '断面',
    place_loadCases: '荷重ケース', place_nodalLoads: '節点荷重', place_memberLoads: '部材荷重',
    place_temperatureLoads: '温度荷重', place_settlements: '支点沈下',
    place_combinations: '組合せ', place_envelopes: '包絡',
    resultsOf: '結果', loadCasesGroup: '荷重ケース', combinationsGroup: '組合せ', envelopesGroup: '包絡',
    combination: '組合せ', caseOf: (n) => `荷重ケース ${n}`, combinationOf: (n) => `組合せ ${n}`,
    envelopeOf: (n) => `包絡 ${n}`,
    modelTitle: '表題', fileUnits: 'ファイルの単位',
    supportHint: 'u, v, r: 自由・固定・ばね (剛性を横に)。支点の軸で、角度だけ反時計回りに回した向き (傾斜ローラー)',
    angle: '角度', materials: '材料', sections: '断面', name: '名前', unitWeight: '単位体積重量',
    depth: 'せい', sectionColumn: '断面', materialColumn: '材料', hingeI: 'i 端ピン', hingeJ: 'j 端ピン', hingeIShort: 'ピン i', hingeJShort: 'ピン j',
    unitWeightShort: 'γ',
    free: '自由', fixed: '固定', spring: 'ばね',
    pointLoad: '集中荷重', pointMoment: '集中モーメント', uniformLoad: '等分布', trapezoidalLoad: '台形分布',
    loadCases: '荷重ケース', loadCase: '荷重ケース', kind: '種類', selfWeight: '自重 ×',
    kind_dead: '固定', kind_live: '積載', kind_snow: '積雪', kind_wind: '風', kind_seismic: '地震', kind_other: 'その他',
    loadShape: '荷重', loadValue: '値', at: '位置', from: '始点', to: '終点', projected: '投影',
    temperatureLoads: '温度荷重', uniformChange: '一様', gradient: '温度差', settlements: '支点沈下',
    combinations: '組合せ', envelopes: '包絡',
    dir_globalX: '全体 x', dir_globalY: '全体 y', dir_localX: '部材 x', dir_localY: '部材 y',
  },
};

let lang = keeper.setting('language', ['ja', 'en']) ??
  ((navigator.languages?.[0] || navigator.language || 'en').toLowerCase().startsWith('ja') ? 'ja' : 'en');
// planeframe's refusals said in the page's language: for each of its
// messages (less "velnor: severe (code): ", "line n: " and ", unit n, file
// ..."), the pattern and the words. An unstable structure's is the
// report's own (the core words it); a message not found here is shown as
// planeframe wrote it.
const REFUSALS = {
  ja: [
    [/^end-of-file during read$/, () => '入力が途中で終わっています (レコードが足りません)'],
    [/^input conversion error$/, () => '数値として読めない欄があります (入力変換エラー)'],
    [/^(node|member) count (-?\d+) is outside 0 to (\d+)$/, (w, n, max) => `${w === 'node' ? '節点' : '部材'}数 ${n} が 0～${max} の範囲外です`],
    [/^node (\d+) has restraint code (-?\d+) for (\w)\b.*$/, (n, c, f) => `節点 ${n} の ${f} の拘束コード ${c} は使えません: 0 (自由) か 1 (固定) です`],
    [/^member (\d+) has (start|end) node (-?\d+), outside the node numbers 1 to (\d+)$/,
      (m, end, n, max) => `部材 ${m} の${end === 'start' ? 'i' : 'j'}端の節点 ${n} が節点番号 1～${max} の範囲外です`],
    [/^member (\d+) joins node (\d+) to itself$/, (m, n) => `部材 ${m} が節点 ${n} をそれ自身と結んでいます`],
    [/^member (\d+) has zero length: nodes (\d+) and (\d+) lie at the same point$/,
      (m, a, b) => `部材 ${m} の長さが 0 です: 節点 ${a} と ${b} が同じ位置にあります`],
    [/^nodal load on node (-?\d+) has direction (-?\d+);.*$/,
      (n, d) => `節点 ${n} の節点荷重の方向 ${d} は使えません: 1 (x 方向の力), 2 (y 方向の力), 3 (モーメント), 0 (一覧の終わり) のいずれかです`],
    [/^nodal load on node (-?\d+), outside the node numbers 1 to (\d+)$/, (n, max) => `節点荷重の節点 ${n} が節点番号 1～${max} の範囲外です`],
    [/^member load on member (-?\d+), outside the member numbers 1 to (\d+)$/, (m, max) => `部材荷重の部材 ${m} が部材番号 1～${max} の範囲外です`],
    [/^member (\d+) already has a member load on line (\d+);.*$/, (m, l) => `部材 ${m} には ${l} 行目に部材荷重があります: 部材荷重は 1 部材に 1 行です`],
  ],
};
// The model file's refusals said in the page's language: the fault after
// the place ("members[2].i: " left out), its pattern and its words (the
// place itself is put in words by placeInWords).
const MODEL_REFUSALS = {
  ja: [
    [/^node (\d+) does not exist \(the model has (\d+) nodes?\)$/, (n, m) => `節点 ${n} はありません (節点は ${m} 個です)`],
    [/^expected a node number \(an integer\)$/, () => '節点番号 (整数) が必要です'],
    [/^expected a number$/, () => '数値が必要です'],
    [/^expected a number above 0$/, () => '0 より大きい数値が必要です'],
    [/^not a finite number$/, () => '有限の数値ではありません'],
    [/^no (section|material|load case|combination) named "(.*)"$/,
      (kind, name) => `「${name}」という${{ section: '断面', material: '材料', 'load case': '荷重ケース', combination: '組合せ' }[kind]}はありません`],
    [/^unknown key "(.*)"$/, (key) => `キー "${key}" はモデルファイルにありません`],
    [/^missing key "([^"]*)"/, (key) => `キー "${key}" がありません`],
    [/^duplicated key$/, () => 'キーが重複しています'],
    [/^expected a name, not an empty string$/, () => '名前が必要です (空の文字列は使えません)'],
    [/^(\S+) is outside member (\d+) \(length (\S+)\)$/, (x, m, l) => `${x} は部材 ${m} (長さ ${l}) の外です`],
    [/^the member joins node (\d+) to itself$/, (n) => `部材が節点 ${n} をそれ自身と結んでいます`],
    [/^zero length: nodes (\d+) and (\d+) lie at the same point$/, (a, b) => `長さが 0 です: 節点 ${a} と ${b} が同じ位置にあります`],
    [/^not JSON: line (\d+), column (\d+): /, (l, c) => `JSON になっていません: ${l} 行 ${c} 桁目`],
  ],
};
const modelFaultInLanguage = (fault) => {
  for (const [pattern, words] of MODEL_REFUSALS[lang] ?? []) {
    const m = pattern.exec(fault);
    if (m) return words(...m.slice(1));
  }
  return null;
};

// The refusal in the page's language, or null where planeframe's own
// message is the page's language (or has no words here).
const refusalInLanguage = (message, unstableWords) => {
  if (lang === 'en') return null;
  if (unstableWords) return unstableWords;
  const core = message.replace(/^velnor: \w+ \(\d+\): /, '').replace(/, unit \d+, file .*$/, '');
  const line = /^line (\d+): /.exec(core);
  const text = line ? core.slice(line[0].length) : core;
  for (const [pattern, words] of REFUSALS[lang] ?? []) {
    const m = pattern.exec(text);
    if (m) return (line ? `${word('line')} ${line[1]}: ` : '') + words(...m.slice(1));
  }
  return null;
};
let sharedWords = {};
const word = (key, ...args) => {
  const w = sharedWords[key] ?? WORDS[lang][key] ?? WORDS.en[key] ?? key;
  return typeof w === 'function' ? w(...args) : w;
};
