// Movie credits (33-40).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var sm = m('small', { s: 38, ls: 0.45 });

  D.add(33, function (c) {
    var list = [[[['STARRING', sm], [c.word('A'), m('serif', { s: 120 })]]]];
    D.cast(c).forEach(function (q) {
      list.push([[[q.name, m('serif', { s: 110 })],
          [q.role ? 'as ' + q.role : '', m('small', { s: 40, it: true, up: false })]]]);
    });
    list.push([[['DIRECTED BY', sm], [c.word('D'), m('serif', { s: 120 })]]]);
    var slot = (c.hold - 0.5) / list.length;
    D.cards(c, list.map(function (q, i) { return [q[0], 0.3 + i * slot, 0.3 + (i + 1) * slot]; }), 'bl');
  });
  D.add(34, function (c) {
    var a = K.area(c, 'b'), col = div(a, 'col', null, { maxWidth: '1500px' });
    var tall = { f: 'condensed', c: '#f2f2f2', ls: 0.02,
        css: { transform: 'scaleY(1.5)', margin: '10px 0' } };
    var top = K.line(col, [c.word('A'), c.word('S')].filter(Boolean).join('   ').toUpperCase(),
        m(tall, { s: 96, css: { margin: '0 0 30px 0' } }), 1500);
    var text = [];
    D.cast(c).forEach(function (q) {
      text.push(q.name.toUpperCase() + (q.role ? ' AS ' + q.role.toUpperCase() : ''));
    });
    D.credits(c).forEach(function (q) {
      text.push((q.role ? q.role.toUpperCase() + ' ' : '') + q.name.toUpperCase());
    });
    if (c.word('D')) text.push('DIRECTED BY ' + c.word('D').toUpperCase());
    var block = K.line(col, text.join('   '),
        m(tall, { s: 34, lh: 1.25,
        css: { whiteSpace: 'normal', textAlign: 'center', maxWidth: '1300px', transform: 'scaleY(1.5)',
        margin: '22px 0' } }));
    var label = K.line(col, c.word('L'), m(tall, { s: 30, c: '#bbb', css: { margin: '24px 0 0 0' } }), 1500);
    [top, block, label].forEach(function (e, i) { c.on(P.In.fade(e, 0.4 + i * 0.7, 1.0)); });
  });
  D.add(35, function (c) {
    var a = K.area(c, 'c');
    var col = D.roll(c, a, 0.2, c.hold - 0.4);
    K.line(col, c.word('S'), m('serif', { s: 96, up: true, ls: 0.1, css: { marginBottom: '40px' } }), 1500);
    function pair(left, right) {
      var row = div(col, 'row', null, { width: '1300px', margin: '6px 0' });
      K.line(row, left, { f: 'sans', s: 40, w: 500, c: 'rgba(255,255,255,.7)', ta: 'right',
          css: { width: '630px', paddingRight: '40px', boxSizing: 'border-box', overflow: 'hidden' } });
      K.line(row, right, { f: 'sans', s: 44, w: 700, c: '#fff',
          css: { width: '670px', overflow: 'hidden' } });
    }
    D.cast(c).forEach(function (q) { pair(q.role, q.name); });
    D.credits(c).forEach(function (q) { pair(q.role, q.name); });
    if (c.word('L')) K.line(col, c.word('L'), m('small', { s: 32, mt: 50 }), 1500);
  });
  D.add(36, function (c) {
    var list = D.cast(c);
    if (!list.length) list = [{ name: '', role: '' }];
    var slot = (c.hold - 0.4) / list.length;
    D.cards(c, list.map(function (q, i) {
      return [[[q.name, m('serif', { s: 130 })],
          [q.role ? 'as' : '', m('small', { s: 34, it: true, up: false, mt: 10 })],
          [q.role, m('small', { s: 60, c: '#ffd60a', up: true, ls: 0.15 })]], 0.3 + i * slot,
          0.3 + (i + 1) * slot];
    }));
  });
  D.add(37, function (c) {
    var flash = K.box(c.root, 0, 0, c.W, c.H, { bg: '#fff' });
    flash.classList.add('nobox');
    c.on(function (t) { pose(flash, { o: 0.9 * (1 - pr(t, 0.3, 0.35)) * (t >= 0.3 ? 1 : 0) }); });
    var a = K.area(c, 'bl'), col = div(a, 'col', null, { alignItems: 'flex-start' });
    var name = K.line(col, c.word('A'),
        { f: 'display', s: 120, w: 900, c: '#111', bg: '#ffd60a', pad: '0 30px', up: true }, 1300);
    var q = D.cast(c)[0];
    var role = K.line(col, q ? (q.role ? 'as ' + q.role : q.name) : '',
        { f: 'script', s: 80, w: 700, c: '#fff', sh: '0 4px 12px rgba(0,0,0,.7)',
        css: { marginLeft: '40px' } }, 1200);
    c.on(function (t) {
      var p = eo(pr(t, 0.5, 0.35));
      pose(name, { x: -(1 - p) * 1400, r: -4, o: p > 0 ? 1 : 0 });
    });
    c.on(function (t) {
      var p = eo(pr(t, 0.9, 0.35));
      pose(role, { x: (1 - p) * 1400, r: -4, o: p > 0 ? 1 : 0 });
    });
  });
  D.add(38, function (c) {
    var iris = K.box(c.root, 0, 0, c.W, c.H, {});
    iris.classList.add('nobox');
    c.on(function (t) {
      var r = Math.round(1200 * (1 - eo(pr(t, 0.3, 2.2))) + 330 * eo(pr(t, 0.3, 2.2)));
      P.setBg(iris, 'radial-gradient(circle at 50% 50%, rgba(0,0,0,0) ' + r + 'px, #000 ' + (r + 2) + 'px)');
    });
    K.block(c, { at: 2.0, gap: 0.8, d: 1.0, enter: 'fade',
        lines: [['=THE END', m('serif', { s: 130, it: true })], ['L', m('small', { s: 34, mt: 20 })]] });
  });
  D.add(39, D.block({ at: 0.5, gap: 0.8, d: 1.2,
      lines: [['=COMING NEXT', m('small', { s: 36, c: '#ff3b30', ls: 0.6 }), 'flicker'],
      ['N', m('serif', { s: 90 }), 'fade']] },
    function (c, b) { K.rule(c, b.col, 500, '#ff3b30', 1.4, 1.0, 3); }));
  D.add(40, function (c) {
    var black = K.box(c.root, 0, 0, c.W, c.H, { bg: '#000' });
    black.classList.add('nobox');
    c.on(P.In.fade(black, 0, 1.0));
    K.block(c, { at: 1.2, gap: 1.4, d: 1.6, enter: 'fade',
        lines: [['E', m('serif', { s: 70, it: true, c: '#eee' })],
        ['L', m('small', { s: 30, mt: 50, c: '#999' })]] });
  });
})();
