'use strict';
// The parsing thread of a large check.js run (see shapeChecker there). It
// takes the batches of shapes the main thread hands over on `port`, parses
// the largest shape it holds first, and posts each result on `port`,
// counting it in `signals`. It ends once the main thread has handed over
// the last batch and every shape is parsed.
const { workerData, receiveMessageOnPort } = require('worker_threads');

const { port, signals } = workerData;
const HANDED_OVER = 0;
const NO_MORE = 1;
const POSTED = 2;
const STARTED = 3;
const GONE = 4;

const gone = () => {
  Atomics.store(signals, GONE, 1);
  Atomics.notify(signals, POSTED);
};
process.on('exit', gone);
Atomics.store(signals, STARTED, 1);

try {
  const { checkShape } = require('./check.js');
  const waiting = []; // {index, shape}, smallest first
  for (;;) {
    const handedOver = Atomics.load(signals, HANDED_OVER);
    const noMore = Atomics.load(signals, NO_MORE) === 1;
    let m;
    let added = false;
    while ((m = receiveMessageOnPort(port))) {
      const { first, shapes } = m.message;
      shapes.forEach((shape, k) => waiting.push({ index: first + k, shape }));
      added = true;
    }
    if (added) waiting.sort((a, b) => a.shape.length - b.shape.length || b.index - a.index);
    if (!waiting.length) {
      if (noMore) break;
      Atomics.wait(signals, HANDED_OVER, handedOver, 1000);
      continue;
    }
    const { index, shape } = waiting.pop();
    port.postMessage({ index, result: checkShape(shape) });
    Atomics.add(signals, POSTED, 1);
    Atomics.notify(signals, POSTED);
  }
} catch (e) {
  port.postMessage({ error: String((e && e.stack) || e) });
  Atomics.add(signals, POSTED, 1);
}
gone();
